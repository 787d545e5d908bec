// Loading the library: the lookups made at load accept or refuse it, and the log level setter.

#include <gtest/gtest.h>

#include "StdoutCapture.h"
#include "TestJvm.h"

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace
{
struct ProbeRun
{
    int exitCode = -1;
    std::string standardOutput;
};

// Loads the library in a fresh JVM with the given class path in front of the probe's own.
ProbeRun runLoadProbe(const std::string& classPath)
{
    const std::string command = std::string(JAVA_EXECUTABLE) + " -Xcheck:jni -cp " + classPath + ":" PROBE_CLASSES
        + " -Djava.library.path=" QUARVELIN_LIBRARY_DIR " LoadProbe 2>/dev/null";
    std::fflush(stdout);
    FILE* pipe = popen(command.c_str(), "r");
    ProbeRun run;
    if (pipe == nullptr)
    {
        return run;
    }
    char chunk[512];
    for (size_t got = std::fread(chunk, 1, sizeof chunk, pipe); got > 0; got = std::fread(chunk, 1, sizeof chunk, pipe))
    {
        run.standardOutput.append(chunk, got);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct LoadCase
{
    const char* description;
    std::string classPath;
    int expectedExitCode;
    std::string expectedOutput;
};

class LoadTest : public testing::TestWithParam<LoadCase>
{
};

TEST_P(LoadTest, AcceptsOrRefusesWithExactlyTheFirstFailure)
{
    const LoadCase& loadCase = GetParam();
    const ProbeRun run = runLoadProbe(loadCase.classPath);
    EXPECT_EQ(run.exitCode, loadCase.expectedExitCode) << loadCase.description;
    EXPECT_EQ(run.standardOutput, loadCase.expectedOutput) << loadCase.description;
}

INSTANTIATE_TEST_SUITE_P(
    ClassPaths, LoadTest,
    testing::Values(
        LoadCase{"all classes present: loads silently at the default level", QUARVELIN_JAR, 0, ""},
        LoadCase{"no org.zelk.Pointer, although no routine uses it", CLASSES_WITHOUT_POINTER, 3,
                 "Failed to access class 'org/zelk/Pointer'\n"},
        LoadCase{"cl_event without a no-argument constructor",
                 std::string(CLASSES_WITHOUT_EVENT_CONSTRUCTOR) + ":" QUARVELIN_JAR, 3,
                 "Failed to access method '<init>'\n"}));
}

// The Java side loads each platform's deliverable by name; Java reports x86-64 as amd64 on Linux and
// Windows and as x86_64 on macOS.
TEST(LibraryName, IsTheDeliverableOfThePlatform)
{
    struct PlatformCase
    {
        const char* osName;
        const char* osArch;
        const char* libraryName;
    };
    const PlatformCase cases[] = {
        {"Linux", "amd64", "Quarvelin_0_10_0-linux-x86_64"},
        {"Windows 10", "amd64", "Quarvelin_0_10_0-windows-x86_64"},
        {"Windows Server 2022", "amd64", "Quarvelin_0_10_0-windows-x86_64"},
        {"Mac OS X", "x86_64", "Quarvelin_0_10_0-apple-x86_64"},
        {"Linux", "aarch64", "Quarvelin_0_10_0-linux-aarch64"},
    };
    JNIEnv* env = testEnv();
    const jmethodID libraryName = env->GetStaticMethodID(
        clblastClass(), "libraryName", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    ASSERT_NE(libraryName, nullptr);
    for (const PlatformCase& platform : cases)
    {
        SCOPED_TRACE(std::string(platform.osName) + " " + platform.osArch);
        LocalFrame frame(env);
        auto name = static_cast<jstring>(env->CallStaticObjectMethod(
            clblastClass(), libraryName, env->NewStringUTF(platform.osName), env->NewStringUTF(platform.osArch)));
        expectNoPendingException(env, "libraryName");
        ASSERT_NE(name, nullptr);
        const char* characters = env->GetStringUTFChars(name, nullptr);
        EXPECT_STREQ(characters, platform.libraryName);
        env->ReleaseStringUTFChars(name, characters);
    }
}
