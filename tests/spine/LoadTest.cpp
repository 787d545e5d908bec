// Loading the library: the lookups made at load accept or refuse it, and the log level setter.

#include <gtest/gtest.h>

#include "TestJvm.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
// Exit codes of the load probe: 0 when the library loaded, 3 when the load was refused.
constexpr int LOADED = 0;
constexpr int REFUSED = 3;

// A fresh virtual machine loads the library with the whole jar on its class path, or with a copy
// that lacks one class or member, or with the library's global reference to one class failing.
struct LoadCase
{
    // "org/zelk/cl_mem" leaves the class out of the class path, "org/zelk/cl_mem#<init>" its members
    // of that name; null for the whole jar.
    const char* lacking;
    // Class name the probe passes on as the one whose global reference fails; null when no
    // reference fails.
    const char* failingReference;
    int exitCode;
    // The probe's whole standard output; standard error is discarded, so only the library's log
    // and the -Xcheck:jni reports land here, and the whole jar expects none.
    const char* output;
};

// Every case that lacks a class or a member is refused.
LoadCase lacking(const char* what, const char* line)
{
    return {what, nullptr, REFUSED, line};
}

LoadCase failingReference(const char* className, const char* line)
{
    return {nullptr, className, REFUSED, line};
}

// Each case's name from caseName keys its result in runs_ and names its variant jar, so no two
// cases may map to the same name.
const LoadCase loadCases[] = {
    {nullptr, nullptr, LOADED, ""},
    lacking("org/zelk/cl_image_format", "Failed to access class 'org/zelk/cl_image_format'\n"),
    lacking("org/zelk/cl_image_format#image_channel_order", "Failed to access field 'image_channel_order'\n"),
    lacking("org/zelk/cl_image_format#image_channel_data_type", "Failed to access field 'image_channel_data_type'\n"),
    lacking("org/zelk/cl_buffer_region", "Failed to access class 'org/zelk/cl_buffer_region'\n"),
    lacking("org/zelk/cl_buffer_region#origin", "Failed to access field 'origin'\n"),
    lacking("org/zelk/cl_buffer_region#size", "Failed to access field 'size'\n"),
    lacking("org/zelk/cl_image_desc", "Failed to access class 'org/zelk/cl_image_desc'\n"),
    lacking("org/zelk/cl_image_desc#image_type", "Failed to access field 'image_type'\n"),
    lacking("org/zelk/cl_image_desc#image_width", "Failed to access field 'image_width'\n"),
    lacking("org/zelk/cl_image_desc#image_height", "Failed to access field 'image_height'\n"),
    lacking("org/zelk/cl_image_desc#image_depth", "Failed to access field 'image_depth'\n"),
    lacking("org/zelk/cl_image_desc#image_array_size", "Failed to access field 'image_array_size'\n"),
    lacking("org/zelk/cl_image_desc#image_row_pitch", "Failed to access field 'image_row_pitch'\n"),
    lacking("org/zelk/cl_image_desc#image_slice_pitch", "Failed to access field 'image_slice_pitch'\n"),
    lacking("org/zelk/cl_image_desc#num_mip_levels", "Failed to access field 'num_mip_levels'\n"),
    lacking("org/zelk/cl_image_desc#num_samples", "Failed to access field 'num_samples'\n"),
    lacking("org/zelk/cl_image_desc#buffer", "Failed to access field 'buffer'\n"),
    lacking("org/zelk/cl_platform_id", "Failed to access class 'org/zelk/cl_platform_id'\n"),
    lacking("org/zelk/cl_platform_id#<init>", "Failed to access method '<init>'\n"),
    lacking("org/zelk/cl_device_id", "Failed to access class 'org/zelk/cl_device_id'\n"),
    lacking("org/zelk/cl_device_id#<init>", "Failed to access method '<init>'\n"),
    lacking("org/zelk/cl_context", "Failed to access class 'org/zelk/cl_context'\n"),
    lacking("org/zelk/cl_context#<init>", "Failed to access method '<init>'\n"),
    lacking("org/zelk/cl_command_queue", "Failed to access class 'org/zelk/cl_command_queue'\n"),
    lacking("org/zelk/cl_command_queue#<init>", "Failed to access method '<init>'\n"),
    lacking("org/zelk/cl_mem", "Failed to access class 'org/zelk/cl_mem'\n"),
    lacking("org/zelk/cl_mem#<init>", "Failed to access method '<init>'\n"),
    lacking("org/zelk/cl_image_format#<init>", "Failed to access method '<init>'\n"),
    lacking("org/zelk/cl_sampler", "Failed to access class 'org/zelk/cl_sampler'\n"),
    lacking("org/zelk/cl_sampler#<init>", "Failed to access method '<init>'\n"),
    lacking("org/zelk/cl_program", "Failed to access class 'org/zelk/cl_program'\n"),
    lacking("org/zelk/cl_program#<init>", "Failed to access method '<init>'\n"),
    lacking("org/zelk/cl_kernel", "Failed to access class 'org/zelk/cl_kernel'\n"),
    lacking("org/zelk/cl_kernel#<init>", "Failed to access method '<init>'\n"),
    lacking("org/zelk/cl_event", "Failed to access class 'org/zelk/cl_event'\n"),
    lacking("org/zelk/cl_event#<init>", "Failed to access method '<init>'\n"),
    // The handle classes cannot load without their base class, and come first.
    lacking("org/zelk/NativePointerObject", "Failed to access class 'org/zelk/cl_platform_id'\n"),
    lacking("org/zelk/NativePointerObject#nativePointer", "Failed to access field 'nativePointer'\n"),
    // Although no routine uses it.
    lacking("org/zelk/Pointer", "Failed to access class 'org/zelk/Pointer'\n"),
    lacking("org/zelk/Pointer#<init>", "Failed to access method '<init>'\n"),
    lacking("org/zelk/NativePointerObject#buffer", "Failed to access field 'buffer'\n"),
    lacking("org/zelk/NativePointerObject#pointers", "Failed to access field 'pointers'\n"),
    lacking("org/zelk/NativePointerObject#byteOffset", "Failed to access field 'byteOffset'\n"),
    failingReference("org/zelk/cl_platform_id", "Failed to create reference to class org/zelk/cl_platform_id\n"),
    failingReference("org/zelk/cl_device_id", "Failed to create reference to class org/zelk/cl_device_id\n"),
    failingReference("org/zelk/cl_context", "Failed to create reference to class org/zelk/cl_context\n"),
    failingReference("org/zelk/cl_command_queue", "Failed to create reference to class org/zelk/cl_command_queue\n"),
    failingReference("org/zelk/cl_mem", "Failed to create reference to class org/zelk/cl_mem\n"),
    failingReference("org/zelk/cl_image_format", "Failed to create reference to class org/zelk/cl_image_format\n"),
    failingReference("org/zelk/cl_sampler", "Failed to create reference to class org/zelk/cl_sampler\n"),
    failingReference("org/zelk/cl_program", "Failed to create reference to class org/zelk/cl_program\n"),
    failingReference("org/zelk/cl_kernel", "Failed to create reference to class org/zelk/cl_kernel\n"),
    failingReference("org/zelk/cl_event", "Failed to create reference to class org/zelk/cl_event\n"),
    failingReference("org/zelk/Pointer", "Failed to create reference to class org/zelk/Pointer\n"),
    failingReference("java/nio/ByteBuffer", "Failed to create reference to class java/nio/ByteBuffer\n"),
    failingReference("java/nio/CharBuffer", "Failed to create reference to class java/nio/CharBuffer\n"),
    failingReference("java/nio/ShortBuffer", "Failed to create reference to class java/nio/ShortBuffer\n"),
    failingReference("java/nio/IntBuffer", "Failed to create reference to class java/nio/IntBuffer\n"),
    failingReference("java/nio/LongBuffer", "Failed to create reference to class java/nio/LongBuffer\n"),
    failingReference("java/nio/FloatBuffer", "Failed to create reference to class java/nio/FloatBuffer\n"),
    failingReference("java/nio/DoubleBuffer", "Failed to create reference to class java/nio/DoubleBuffer\n"),
};

// Builds a name usable both as a test name and as a file name; for example,
// "org/zelk/cl_mem#<init>" becomes "Lacking_org_zelk_cl_mem__init_", since '/', '#', '<' and '>'
// each turn into '_'.
std::string caseName(const LoadCase& loadCase)
{
    std::string name = loadCase.lacking != nullptr ? std::string("Lacking_") + loadCase.lacking
        : loadCase.failingReference != nullptr    ? std::string("FailingReference_") + loadCase.failingReference
                                                  : "WholeJar";
    for (char& character : name)
    {
        character = std::isalnum(static_cast<unsigned char>(character)) ? character : '_';
    }
    return name;
}

void PrintTo(const LoadCase& loadCase, std::ostream* stream)
{
    *stream << caseName(loadCase);
}

struct ProbeRun
{
    // Stays -1 when the pipe cannot be opened or the probe did not exit normally, a value that no
    // case expects.
    int exitCode = -1;
    std::string standardOutput;
};

// Reads the child's standard output to end of file before pclose, so a long output cannot fill the
// pipe and stall the child.
ProbeRun runCommand(const std::string& command)
{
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
    // A probe ended by a signal gives -1 rather than a status that could match.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Single quotes make paths and names that contain '#', '<' or '>' reach the shell as one literal
// word.
std::string shellQuoted(const std::string& argument)
{
    return "'" + argument + "'";
}

// Each probe starts a virtual machine, about a second: the cases run four at a time, once, before
// the tests look at their results.
class LoadTest : public testing::TestWithParam<LoadCase>
{
public:
    // Builds one command for the variant tool that names every jar to make, runs it once, then
    // runs every probe, and files each result under its case name for the tests to read.
    static void SetUpTestSuite()
    {
        // The process id keeps two runs of the suite from sharing a directory.
        variants_ = std::filesystem::temp_directory_path() / ("quarvelin-load-variants-" + std::to_string(getpid()));
        std::filesystem::create_directories(variants_);
        // The tool is not under test: it runs without the preloads of the instrumented suite.
        std::string variantTool = std::string("env -u LD_PRELOAD " JAVA_EXECUTABLE " -cp " VARIANT_TOOL_CLASSES
                                              " ClassPathVariants " QUARVELIN_JAR);
        std::vector<std::string> probes;
        for (const LoadCase& loadCase : loadCases)
        {
            // Cases that lack nothing, including every failing-reference case, load the unchanged
            // jar.
            std::string classPath = QUARVELIN_JAR;
            if (loadCase.lacking != nullptr)
            {
                classPath = (variants_ / (caseName(loadCase) + ".jar")).string();
                // Each variant is requested as "<what to leave out>=<jar to write>".
                variantTool += " " + shellQuoted(std::string(loadCase.lacking) + "=" + classPath);
            }
            // Standard error, where the probe writes the refusal, is dropped, so the compared
            // output holds only what goes to standard output.
            probes.push_back(std::string(LOAD_PROBE) + " " + shellQuoted(classPath)
                + (loadCase.failingReference != nullptr ? " " + shellQuoted(loadCase.failingReference) : "")
                + " 2>/dev/null");
        }
        // Flushing first keeps this process's buffered output from showing up after the tool's
        // output.
        std::fflush(stdout);
        // If the tool fails, setup stops here and runs_ stays empty, so each test then fails on
        // its lookup.
        ASSERT_EQ(std::system(variantTool.c_str()), 0) << variantTool;

        // Sized before the threads start and never resized, so threads writing to different
        // indexes do not race.
        std::vector<ProbeRun> runs(probes.size());
        std::atomic<size_t> next{0};
        std::vector<std::thread> runners;
        for (int runner = 0; runner < 4; ++runner)
        {
            runners.emplace_back([&] {
                // The atomic increment hands each index to exactly one runner; a runner stops at
                // the first index past the end.
                for (size_t index = next++; index < probes.size(); index = next++)
                {
                    runs[index] = runCommand(probes[index]);
                }
            });
        }
        for (std::thread& runner : runners)
        {
            runner.join();
        }
        // Results follow the order of loadCases, so index i of runs belongs to loadCases[i].
        for (size_t index = 0; index < probes.size(); ++index)
        {
            runs_[caseName(loadCases[index])] = runs[index];
        }
    }

    static void TearDownTestSuite()
    {
        std::filesystem::remove_all(variants_);
    }

protected:
    // Filled once by SetUpTestSuite before any test runs, hence static.
    static std::filesystem::path variants_;
    static std::map<std::string, ProbeRun> runs_;
};

std::filesystem::path LoadTest::variants_;
std::map<std::string, ProbeRun> LoadTest::runs_;

// Looks up the run made during setup rather than starting a virtual machine itself.
TEST_P(LoadTest, AcceptsOrRefusesWithExactlyTheFirstFailure)
{
    const LoadCase& loadCase = GetParam();
    const auto run = runs_.find(caseName(loadCase));
    ASSERT_NE(run, runs_.end());
    EXPECT_EQ(run->second.exitCode, loadCase.exitCode);
    // Compares the whole output, so a second failure message or any extra log line fails the case.
    EXPECT_EQ(run->second.standardOutput, loadCase.output);
}

INSTANTIATE_TEST_SUITE_P(Lookups, LoadTest, testing::ValuesIn(loadCases),
                         [](const testing::TestParamInfo<LoadCase>& info) { return caseName(info.param); });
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
    // Both Windows names must map to the same deliverable, and each x86-64 spelling is paired with
    // the OS that reports it.
    const PlatformCase cases[] = {
        {"Linux", "amd64", "Quarvelin_0_10_0-linux-x86_64"},
        {"Windows 10", "amd64", "Quarvelin_0_10_0-windows-x86_64"},
        {"Windows Server 2022", "amd64", "Quarvelin_0_10_0-windows-x86_64"},
        {"Mac OS X", "x86_64", "Quarvelin_0_10_0-apple-x86_64"},
        {"Linux", "aarch64", "Quarvelin_0_10_0-linux-aarch64"},
    };
    JNIEnv* env = testEnv();
    // Looked up as a static Java method that takes the OS name and the architecture and returns
    // the library name.
    const jmethodID libraryName = env->GetStaticMethodID(
        clblastClass(), "libraryName", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    ASSERT_NE(libraryName, nullptr);
    for (const PlatformCase& platform : cases)
    {
        SCOPED_TRACE(std::string(platform.osName) + " " + platform.osArch);
        // A frame per iteration scopes the strings made in that iteration.
        LocalFrame frame(env);
        auto name = static_cast<jstring>(env->CallStaticObjectMethod(
            clblastClass(), libraryName, env->NewStringUTF(platform.osName), env->NewStringUTF(platform.osArch)));
        expectNoPendingException(env, "libraryName");
        ASSERT_NE(name, nullptr);
        // The expected names are ASCII, for which modified UTF-8 gives the same bytes; the
        // characters are released after the comparison.
        const char* characters = env->GetStringUTFChars(name, nullptr);
        EXPECT_STREQ(characters, platform.libraryName);
        env->ReleaseStringUTFChars(name, characters);
    }
}
