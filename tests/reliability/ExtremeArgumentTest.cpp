// Every entry point with extreme sizes, enumerations outside CLBlast's sets and zero handles, one
// argument at a time over valid arguments. CLBlast itself is the oracle: for each batch of routines
// (a single routine for the sizes) a child process makes the calls on CLBlast directly and another
// makes them through Java. A case that kills or hangs its process, or that CLBlast reports as done
// although its size fits no buffer (its kernels then ran outside the buffers), ends that child, and
// the next child goes on after it.
//
// Through Java, no case may kill or hang the process. Where CLBlast answers safely, the Java call
// returns CLBlast's status and throws nothing; where the direct call does harm, the Java call returns
// the status CLBlast gives a buffer that is too small (or a buffer it cannot allocate) instead.

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "RoutineArgumentTable.h"
#include "Routines.h"
#include "TestJvm.h"
#include "TestOpenCL.h"
#include "TestTunings.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct ExtremeCase
{
    size_t parameter;
    ParameterKind kind;
    int64_t value;
};

// The enumeration cases run apart from the others, so that the instrumented run, where the whole
// test would take too long, can run them alone.
enum class CaseSelection
{
    SizesAndHandles,
    Enumerations
};

const char* selectionName(CaseSelection selection)
{
    return selection == CaseSelection::Enumerations ? "EnumerationsOutsideCLBlastsSets" : "SizesAndZeroHandles";
}

std::vector<ExtremeCase> extremeCases(const Routine& routine, CaseSelection selection)
{
    static const std::vector<int64_t> sizes = {0, -1, int64_t{1} << 31, (int64_t{1} << 32) - 1, INT64_MAX};
    static const std::vector<int64_t> enumerations = {0, -1, INT_MAX};
    std::vector<ExtremeCase> cases;
    for (size_t index = 0; index < routine.kinds.size(); ++index)
    {
        const ParameterKind kind = routine.kinds[index];
        if ((kind == ParameterKind::Enumeration) != (selection == CaseSelection::Enumerations)) continue;
        switch (kind)
        {
        case ParameterKind::Size:
            for (int64_t value : sizes) cases.push_back({index, kind, value});
            break;
        case ParameterKind::Enumeration:
            for (int64_t value : enumerations) cases.push_back({index, kind, value});
            break;
        case ParameterKind::Buffer:
        case ParameterKind::Queue:
        case ParameterKind::Device: cases.push_back({index, kind, 0}); break;
        default: break;
        }
    }
    return cases;
}

bool isHandle(const ExtremeCase& extreme)
{
    return extreme.kind == ParameterKind::Buffer || extreme.kind == ParameterKind::Queue
        || extreme.kind == ParameterKind::Device;
}

// Every extreme size but 0 exceeds the test's buffers of BUFFER_ELEMENTS elements wherever it counts,
// except an increment of -1: every valid offset exceeds every valid length, so the vector runs
// backwards inside its buffer. trsv, though, solves on a copy of n * x_inc + x_offset elements of x,
// which a negative increment leaves too short.
bool fitsSomeBuffer(const Routine& routine, const ExtremeCase& extreme)
{
    const std::string& name = routine.parameters[extreme.parameter];
    const bool increment = name.size() > 4 && name.compare(name.size() - 4, 4, "_inc") == 0;
    return extreme.kind != ParameterKind::Size || extreme.value == 0
        || (extreme.value == -1 && increment && routineStem(routine.name) != "trsv");
}

std::string describe(const Routine& routine, const ExtremeCase& extreme)
{
    const std::string& name = routine.parameters[extreme.parameter];
    return routine.name + "(" + name + (isHandle(extreme) ? " with a zero handle" : "=" + std::to_string(extreme.value)) + ")";
}

// How many routines share their children. A process start costs far more than a case (seconds under
// the sanitizers), but a case that harms memory and still returns reaches the cases after it in its
// child. The size cases end their child some 1300 times anyway, so sharing would save little there
// and let such harm reach other routines: each routine keeps children of its own. The enumeration
// cases end none, and where children were shared every case had the outcome it has alone.
size_t routinesPerBatch(CaseSelection selection)
{
    return selection == CaseSelection::Enumerations ? 16 : 1;
}

// Routines [first, first + count) of allRoutines().
struct Batch
{
    size_t first;
    size_t count;

    std::string name() const
    {
        return allRoutines()[first].name + " to " + allRoutines()[first + count - 1].name;
    }
};

std::vector<Batch> batches(CaseSelection selection)
{
    const size_t size = routinesPerBatch(selection);
    std::vector<Batch> all;
    for (size_t first = 0; first < allRoutines().size(); first += size)
    {
        all.push_back({first, std::min(size, allRoutines().size() - first)});
    }
    return all;
}

struct BatchCase
{
    const Routine* routine;
    ExtremeCase extreme;
};

std::vector<BatchCase> batchCases(const Batch& batch, CaseSelection selection)
{
    std::vector<BatchCase> cases;
    for (size_t index = batch.first; index < batch.first + batch.count; ++index)
    {
        const Routine& routine = allRoutines()[index];
        for (const ExtremeCase& extreme : extremeCases(routine, selection)) cases.push_back({&routine, extreme});
    }
    return cases;
}

// The buffers of one case, and valid arguments of the first configuration with the case's one
// replacement; the queue and event slots are the caller's.
struct CaseArguments
{
    std::optional<BufferSet> buffers;
    std::vector<NativeValue> values;

    CaseArguments(const Routine& routine, const ExtremeCase& extreme)
    {
        const bool hasBuffers = std::count(routine.kinds.begin(), routine.kinds.end(), ParameterKind::Buffer) > 0;
        if (hasBuffers) buffers.emplace(routine);
        values = hasBuffers ? validArguments(routine, configurations().front(), *buffers)
                            : std::vector<NativeValue>(routine.kinds.size());
        if (isHandle(extreme))
        {
            values[extreme.parameter].pointer = nullptr;
        }
        else
        {
            values[extreme.parameter].integer = extreme.value;
        }
    }
};

bool zeroesTheQueue(const ExtremeCase& extreme)
{
    return extreme.kind == ParameterKind::Queue;
}

// A child's report, flushed line by line since the next case may end the process: "begin <case>"
// before each call and "end <case> <status> <exception>" after it.
class Report
{
public:
    explicit Report(const char* path) : file_(std::fopen(path, "w")) {}
    ~Report() { std::fclose(file_); }
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    void begin(size_t index) { write("begin " + std::to_string(index)); }
    void end(size_t index, int status, const std::string& exception)
    {
        write("end " + std::to_string(index) + " " + std::to_string(status) + " " + exception);
    }

private:
    void write(const std::string& line)
    {
        std::fprintf(file_, "%s\n", line.c_str());
        std::fflush(file_);
    }

    std::FILE* file_;
};

// Runs the batch's cases from `first` on, in the tuning that the whole run was started with. After a
// case whose kernels may have run outside the buffers, memory may be corrupt: the process ends at
// once, without running destructors.
template <typename CallOne>
int runCases(const Batch& batch, CaseSelection selection, size_t first, const char* reportPath, CallOne callOne)
{
    applyChosenTuning();
    Report report(reportPath);
    const std::vector<BatchCase> cases = batchCases(batch, selection);
    for (size_t index = first; index < cases.size(); ++index)
    {
        const Routine& routine = *cases[index].routine;
        const ExtremeCase& extreme = cases[index].extreme;
        report.begin(index);
        std::string exception;
        const int status = callOne(routine, extreme, exception);
        clFinish(testDevice().queue);
        report.end(index, status, exception);
        if (status == CLBlastSuccess && !fitsSomeBuffer(routine, extreme)) std::_Exit(0);
    }
    return 0;
}

int runDirectCases(const Batch& batch, CaseSelection selection, size_t first, const char* reportPath)
{
    return runCases(batch, selection, first, reportPath, [](const Routine& routine, const ExtremeCase& extreme, std::string&) {
        CaseArguments arguments(routine, extreme);
        cl_command_queue queue = zeroesTheQueue(extreme) ? nullptr : testDevice().queue;
        cl_event event = nullptr;
        for (size_t parameter = 0; parameter < arguments.values.size(); ++parameter)
        {
            if (routine.kinds[parameter] == ParameterKind::Queue) arguments.values[parameter].pointer = &queue;
            if (routine.kinds[parameter] == ParameterKind::Event) arguments.values[parameter].pointer = &event;
        }
        const int status = routine.callDirect(arguments.values);
        waitAndRelease(event);
        return status;
    });
}

int runJavaCases(const Batch& batch, CaseSelection selection, size_t first, const char* reportPath)
{
    JNIEnv* env = testEnv();
    return runCases(batch, selection, first, reportPath, [env](const Routine& routine, const ExtremeCase& extreme,
                                                               std::string& exception) {
        LocalFrame frame(env);
        CaseArguments arguments(routine, extreme);
        RoutineCall call(env, routine, arguments.values);
        if (zeroesTheQueue(extreme))
        {
            setNativePointerField(env, call.javaArguments()[extreme.parameter].l, 0);
        }
        const int status = call.throughJava();
        const PendingException thrown = takePendingException(env);
        if (!thrown.className.empty()) exception = thrown.className + ": " + thrown.message;
        return status;
    });
}

// What one process made of one case.
struct Outcome
{
    std::optional<std::string> death;
    int status = 0;
    std::string exception;
};

off_t fileSize(const std::string& path)
{
    struct stat status{};
    return stat(path.c_str(), &status) == 0 ? status.st_size : -1;
}

// A case takes a few seconds at the most, also when it builds kernels under the sanitizers; a
// child whose report has not grown for this long hangs, and is killed.
constexpr auto kHangTimeout = std::chrono::seconds(60);

int waitWatchingProgress(pid_t child, const std::string& reportPath)
{
    off_t reported = -1;
    auto lastProgress = std::chrono::steady_clock::now();
    return waitKillingWhenStuck(child, [&] {
        const off_t size = fileSize(reportPath);
        const auto now = std::chrono::steady_clock::now();
        if (size != reported)
        {
            reported = size;
            lastProgress = now;
        }
        return now - lastProgress > kHangTimeout;
    });
}

// Runs all of a batch's cases in one mode, one child after another.
std::vector<Outcome> runAllCases(const std::string& mode, const Batch& batch, CaseSelection selection,
                                 std::string& failure)
{
    const size_t caseCount = batchCases(batch, selection).size();
    std::vector<Outcome> outcomes(caseCount);
    const std::string reportPath = testing::TempDir() + "quarvelin-extreme-" + std::to_string(getpid()) + mode + "-"
                                 + std::to_string(batch.first);
    for (size_t first = 0; first < caseCount;)
    {
        const pid_t child = startSelf({mode, selectionName(selection), std::to_string(batch.first),
                                       std::to_string(batch.count), std::to_string(first), reportPath});
        if (child == 0)
        {
            failure = "cannot start the test executable";
            return outcomes;
        }
        const int waitStatus = waitWatchingProgress(child, reportPath);

        std::ifstream report(reportPath);
        std::optional<size_t> begun;
        size_t next = first;
        for (std::string line; std::getline(report, line);)
        {
            std::istringstream words(line);
            std::string word;
            size_t index = 0;
            words >> word >> index;
            if (word == "begin")
            {
                begun = index;
                continue;
            }
            words >> outcomes[index].status;
            words.get();
            std::getline(words, outcomes[index].exception);
            begun.reset();
            next = index + 1;
        }
        std::remove(reportPath.c_str());
        if (begun)
        {
            outcomes[*begun].death = deathOf(waitStatus);
            next = *begun + 1;
        }
        else if (!WIFEXITED(waitStatus) || WEXITSTATUS(waitStatus) != 0 || next == first)
        {
            failure = mode + " " + batch.name() + " " + deathOf(waitStatus) + " outside its cases";
            return outcomes;
        }
        first = next;
    }
    return outcomes;
}

// The statuses with which CLBlast turns down a buffer that is too small or that it cannot allocate.
bool isTooSmallStatus(int status)
{
    static const std::set<int> tooSmall = {CLBlastInsufficientMemoryA, CLBlastInsufficientMemoryB,
        CLBlastInsufficientMemoryC, CLBlastInsufficientMemoryX, CLBlastInsufficientMemoryY,
        CLBlastInsufficientMemoryScalar, CLBlastInvalidBufferSize};
    return tooSmall.count(status) > 0;
}

std::string outcomeText(const Outcome& outcome)
{
    if (outcome.death) return *outcome.death;
    return std::to_string(outcome.status) + (outcome.exception.empty() ? "" : " with " + outcome.exception);
}

class ExtremeArguments : public testing::TestWithParam<CaseSelection>
{
};

TEST_P(ExtremeArguments, NoCallKillsTheCallerAndEveryOtherCallReturnsCLBlastsStatus)
{
    const CaseSelection selection = GetParam();
    const std::vector<Batch> all = batches(selection);
    std::atomic<size_t> nextBatch{0};
    std::mutex reporting;
    std::vector<std::string> failures;
    std::vector<std::string> mended;
    size_t caseCount = 0;
    auto worker = [&] {
        for (size_t batchIndex = nextBatch++; batchIndex < all.size(); batchIndex = nextBatch++)
        {
            const Batch& batch = all[batchIndex];
            const std::vector<BatchCase> cases = batchCases(batch, selection);
            std::string failure;
            const std::vector<Outcome> direct = runAllCases("--direct", batch, selection, failure);
            const std::vector<Outcome> java =
                failure.empty() ? runAllCases("--java", batch, selection, failure) : direct;
            std::lock_guard<std::mutex> lock(reporting);
            caseCount += cases.size();
            if (!failure.empty())
            {
                failures.push_back(failure);
                continue;
            }
            for (size_t index = 0; index < cases.size(); ++index)
            {
                const Routine& routine = *cases[index].routine;
                const std::string name = describe(routine, cases[index].extreme);
                const bool harms = direct[index].death
                                || (direct[index].status == CLBlastSuccess && !fitsSomeBuffer(routine, cases[index].extreme));
                const std::string both = name + ": directly " + outcomeText(direct[index]) + ", through Java "
                                       + outcomeText(java[index]);
                if (harms)
                {
                    mended.push_back(both);
                    if (java[index].death || !isTooSmallStatus(java[index].status) || !java[index].exception.empty())
                    {
                        failures.push_back(both);
                    }
                }
                else if (java[index].death || java[index].status != direct[index].status
                         || !java[index].exception.empty())
                {
                    failures.push_back(both);
                }
            }
        }
    };
    std::vector<std::thread> workers(std::max(2u, std::thread::hardware_concurrency() / 2));
    for (std::thread& thread : workers) thread = std::thread(worker);
    for (std::thread& thread : workers) thread.join();

    std::sort(mended.begin(), mended.end());
    for (const std::string& line : mended) std::printf("%s\n", line.c_str());
    std::printf("%zu cases, %zu of them harmful when made on CLBlast directly\n", caseCount, mended.size());
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Cases, ExtremeArguments,
                         testing::Values(CaseSelection::SizesAndHandles, CaseSelection::Enumerations),
                         [](const testing::TestParamInfo<CaseSelection>& info) { return selectionName(info.param); });
}

int main(int argc, char** argv)
{
    if (argc == 7 && (std::strcmp(argv[1], "--direct") == 0 || std::strcmp(argv[1], "--java") == 0))
    {
        const CaseSelection selection = std::strcmp(argv[2], selectionName(CaseSelection::Enumerations)) == 0
                                          ? CaseSelection::Enumerations
                                          : CaseSelection::SizesAndHandles;
        const Batch batch{std::strtoul(argv[3], nullptr, 10), std::strtoul(argv[4], nullptr, 10)};
        const size_t first = std::strtoul(argv[5], nullptr, 10);
        return std::strcmp(argv[1], "--direct") == 0 ? runDirectCases(batch, selection, first, argv[6])
                                                     : runJavaCases(batch, selection, first, argv[6]);
    }
    testing::InitGoogleTest(&argc, argv);
    // The children apply the tuning before their first call; here it is named, or an unknown name stops
    // the run before any child starts.
    startInChosenTuning();
    return RUN_ALL_TESTS();
}
