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
