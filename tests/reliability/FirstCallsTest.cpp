// The first-call gate. Its rule, on gates of the test's own whose lock shows whether a call ran
// one at a time; the failure of its lock, through the entry-point template; and first calls of
// routines on eight Java threads at once. The library's gate lives once per process, so each run of
// those is a child process with a JVM of its own: it makes what comes before (ClearCache, or a
// set-up and then ClearCache), then the eight threads each make their first call of a routine at
// the same moment, and every result is compared with a direct call's.

#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "FirstCalls.h"
#include "RoutineArgumentTable.h"
#include "RoutineCall.h"
#include "Routines.h"
#include "TestJvm.h"
#include "TestOpenCL.h"

#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace
{
// Counts its holders; the rule's test runs on one thread, so it needs no exclusion of its own.
struct WatchedMutex
{
    static inline int holders = 0;
    void lock() { ++holders; }
    void unlock() { --holders; }
};

// One call through a gate: what the function was, what CLBlast answered, and whether the call has
// to run under the lock.
struct GateStep
{
    const char* function;
    bool setsUpARoutine;
    CLBlastStatusCode status;
    bool oneAtATime;
};

struct GateRuleCase
{
    const char* name;
    std::vector<GateStep> steps;
};

const GateStep kFailedSgemm{"Sgemm", setsUpARoutine(&CLBlastSgemm), CLBlastInvalidDimension, true};
const GateStep kRefusedSaxpy{"Saxpy", setsUpARoutine(&CLBlastSaxpy), CLBlastInsufficientMemoryX, true};
// CLBlast passes OpenCL's status on when it cannot make a context for the device.
const GateStep kFailedFillCache{"FillCache", setsUpARoutine(&CLBlastFillCache),
                                static_cast<CLBlastStatusCode>(CL_INVALID_DEVICE), true};
const GateStep kClearCache{"ClearCache", setsUpARoutine(&CLBlastClearCache), CLBlastSuccess, true};
const GateStep kSgemm{"Sgemm", setsUpARoutine(&CLBlastSgemm), CLBlastSuccess, true};
const GateStep kFillCache{"FillCache", setsUpARoutine(&CLBlastFillCache), CLBlastSuccess, true};

GateStep onceOpen(GateStep step)
{
    step.oneAtATime = false;
    return step;
}

std::vector<GateRuleCase> gateRuleCases()
{
    return {
        {"FailuresKeepItClosed", {kFailedSgemm, kRefusedSaxpy, kFailedFillCache, kFailedSgemm}},
        {"ClearCacheKeepsItClosed", {kClearCache, kClearCache, kFailedSgemm}},
        {"ARoutineThatSucceededOpensIt", {kClearCache, kFailedSgemm, kSgemm, onceOpen(kSgemm), onceOpen(kFailedSgemm)}},
        {"AFillCacheThatSucceededOpensIt", {kFailedFillCache, kFillCache, onceOpen(kSgemm)}},
        {"NothingClosesItAgain", {kSgemm, onceOpen(kFailedSgemm), onceOpen(kClearCache), onceOpen(kRefusedSaxpy),
                                  onceOpen(kSgemm)}},
    };
}

void PrintTo(const GateRuleCase& rule, std::ostream* out)
{
    *out << rule.name;
}

class FirstCallGateRule : public testing::TestWithParam<GateRuleCase>
{
};

TEST_P(FirstCallGateRule, CallsRunOneAtATimeUntilOneHasSetUpARoutine)
{
    FirstCallGate<WatchedMutex> gate;
    for (size_t index = 0; index < GetParam().steps.size(); ++index)
    {
        const GateStep& step = GetParam().steps[index];
        int holdersDuringCall = -1;
        const CLBlastStatusCode status = gate.run(step.setsUpARoutine, [&] {
            holdersDuringCall = WatchedMutex::holders;
            return step.status;
        });

        EXPECT_EQ(status, step.status) << "step " << index << ", " << step.function;
        EXPECT_EQ(holdersDuringCall, step.oneAtATime ? 1 : 0) << "step " << index << ", " << step.function;
        EXPECT_EQ(WatchedMutex::holders, 0) << "the lock is still held after step " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, FirstCallGateRule, testing::ValuesIn(gateRuleCases()),
                         [](const testing::TestParamInfo<GateRuleCase>& info) { return std::string(info.param.name); });

// A lock that cannot be taken, and a routine that counts its calls, behind the entry-point template.
struct FailingMutex
{
    void lock() { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); }
    void unlock() {}
};

FirstCallGate<FailingMutex> gateThatCannotLock;
int countedCalls = 0;

CLBlastStatusCode countedRoutine(size_t, cl_mem, cl_command_queue*, cl_event*)
{
    ++countedCalls;
    return CLBlastSuccess;
}

constexpr char countedFormat[] = "Executing CLBlastCounted(n=%ld, x_buffer=%p, queue=%p, event=%p)\n";

TEST(FirstCallGateLock, ThatCannotBeTakenEndsAsAJavaExceptionWithoutCallingCLBlast)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    jobject buffer = newHandleObject(env, "org/zelk/cl_mem", 0x1000);
    jobject queue = newHandleObject(env, "org/zelk/cl_command_queue", 0x2000);
    jobject event = newHandleObject(env, "org/zelk/cl_event", EVENT_SENTINEL);

    const jint status = callRoutine<countedFormat, countedRoutine, gateThatCannotLock>(env, jlong{4}, buffer, queue, event);
    const PendingException thrown = takePendingException(env);

    EXPECT_EQ(status, BINDING_FAILURE);
    EXPECT_EQ(thrown.className, "java.lang.RuntimeException");
    EXPECT_EQ(thrown.message, "Could not take the lock that keeps first calls into CLBlast apart");
    EXPECT_EQ(countedCalls, 0);
    EXPECT_EQ(nativePointerOf(env, event), EVENT_SENTINEL);
}

// Two threads per routine, so that each routine also has two first calls at once.
const std::vector<std::string> kFirstCallRoutines = {"CLBlastSgemm", "CLBlastSaxpy", "CLBlastSgemv", "CLBlastSscal",
                                                     "CLBlastSgemm", "CLBlastSaxpy", "CLBlastSgemv", "CLBlastSscal"};

struct Prelude
{
    const char* name;
    const char* setUpRoutine; // null: none
};

void PrintTo(const Prelude& prelude, std::ostream* out)
{
    *out << prelude.name;
}

const std::vector<Prelude>& preludes()
{
    static const std::vector<Prelude> all = {
        {"ClearCacheFirst", nullptr},
        {"ClearCacheAfterASetUp", "CLBlastDscal"},
    };
    return all;
}

struct ThreadOutcome
{
    jint status = 0;
    std::string exception;
};

// Calls through Java once `ready` returns, with the arguments and the method already at hand; waits
// for the call's work.
template <typename Ready>
jint callWhenReady(JNIEnv* env, const Routine& routine, const BufferSet& buffers, std::string& exception, Ready ready)
{
    LocalFrame frame(env);
    RoutineCall call(env, routine, validArguments(routine, configurations().front(), buffers));
    jmethodID method = env->GetStaticMethodID(clblastClass(), routine.javaName().c_str(), routine.javaSignature().c_str());
    ready();
    const jint status = env->CallStaticIntMethodA(clblastClass(), method, call.javaArguments().data());
    const PendingException thrown = takePendingException(env);
    exception = thrown.className.empty() ? "" : thrown.className + ": " + thrown.message;
    if (status == CLBlastSuccess && exception.empty()) call.finishJava();
    return status;
}

// The child: returns 0 when every call succeeded with a direct call's bytes, 1 otherwise (and says
// why on standard error).
int runFirstCalls(const Prelude& prelude)
{
    JNIEnv* env = testEnv();
    testDevice();
    int failures = 0;
    auto fail = [&failures](const std::string& what) {
        std::fprintf(stderr, "%s\n", what.c_str());
        ++failures;
    };
    std::string exception;
    if (prelude.setUpRoutine != nullptr)
    {
        const Routine& routine = routineNamed(prelude.setUpRoutine);
        const BufferSet buffers(routine);
        const jint status = callWhenReady(env, routine, buffers, exception, [] {});
        if (status != CLBlastSuccess || !exception.empty())
            fail(routine.name + " before: " + std::to_string(status) + " " + exception);
    }
    const jint cleared = routineNamed("CLBlastClearCache").callThroughJava(env, {});
    const PendingException thrown = takePendingException(env);
    if (cleared != CLBlastSuccess || !thrown.className.empty())
        fail("ClearCache: " + std::to_string(cleared) + " " + thrown.message);

    std::vector<std::unique_ptr<BufferSet>> buffers;
    for (const std::string& name : kFirstCallRoutines) buffers.push_back(std::make_unique<BufferSet>(routineNamed(name)));
    std::vector<ThreadOutcome> outcomes(kFirstCallRoutines.size());
    std::atomic<size_t> ready{0};
    std::vector<std::thread> threads;
    for (size_t index = 0; index < kFirstCallRoutines.size(); ++index)
    {
        threads.emplace_back([&, index] {
            AttachedThread attached;
            outcomes[index].status = callWhenReady(attached.env(), routineNamed(kFirstCallRoutines[index]),
                                                   *buffers[index], outcomes[index].exception, [&ready] {
                // Spinning, not yielding: a thread that yields may start its call long after the others.
                ++ready;
                while (ready.load() < kFirstCallRoutines.size())
                {
                }
            });
        });
    }
    for (std::thread& thread : threads) thread.join();

    for (size_t index = 0; index < kFirstCallRoutines.size(); ++index)
    {
        const Routine& routine = routineNamed(kFirstCallRoutines[index]);
        const std::string name = routine.name + " on thread " + std::to_string(index);
        if (outcomes[index].status != CLBlastSuccess || !outcomes[index].exception.empty())
        {
            fail(name + ": " + std::to_string(outcomes[index].status) + " " + outcomes[index].exception);
            continue;
        }
        LocalFrame frame(env);
        const BufferSet direct(routine);
        RoutineCall call(env, routine, validArguments(routine, configurations().front(), direct));
        if (call.direct() != CLBlastSuccess) fail(name + ": the direct call failed");
        call.finishDirect();
        for (const std::string& buffer : direct.names())
        {
            if (buffers[index]->read(buffer) != direct.read(buffer))
                fail(name + ": " + buffer + " differs from a direct call's");
        }
    }
    return failures == 0 ? 0 : 1;
}

// pocl loads the kernels from its disk cache: a run takes a few seconds, much longer only if stuck.
constexpr auto kRunTimeout = std::chrono::seconds(120);
// Without the gate, one plain run in five or so crashes or computes wrong bytes, while
// AddressSanitizer reports CLBlast's use of freed memory in nearly every run: the instrumented build
// asks for fewer runs (--runs=N) of its slow processes.
int runsPerPrelude = 20;

class FirstCallsAtOnce : public testing::TestWithParam<Prelude>
{
};

TEST_P(FirstCallsAtOnce, EveryThreadGetsItsResultInEveryFreshProcess)
{
    int crashes = 0;
    for (int run = 0; run < runsPerPrelude; ++run)
    {
        const pid_t child = startSelf({"--first-calls", GetParam().name});
        ASSERT_NE(child, 0) << "cannot start the test executable";
        const auto started = std::chrono::steady_clock::now();
        const int waitStatus =
            waitKillingWhenStuck(child, [&] { return std::chrono::steady_clock::now() - started > kRunTimeout; });
        if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0) continue;
        if (WIFSIGNALED(waitStatus)) ++crashes;
        ADD_FAILURE() << "run " << run << " " << deathOf(waitStatus);
    }
    std::printf("%d runs, %d crashes\n", runsPerPrelude, crashes);
}

INSTANTIATE_TEST_SUITE_P(Preludes, FirstCallsAtOnce, testing::ValuesIn(preludes()),
                         [](const testing::TestParamInfo<Prelude>& info) { return std::string(info.param.name); });
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--first-calls") == 0)
    {
        for (const Prelude& prelude : preludes())
        {
            if (std::strcmp(prelude.name, argv[2]) == 0) return runFirstCalls(prelude);
        }
        return 2;
    }
    testing::InitGoogleTest(&argc, argv);
    constexpr char runsFlag[] = "--runs=";
    for (int index = 1; index < argc; ++index)
    {
        const bool isRuns = std::strncmp(argv[index], runsFlag, sizeof(runsFlag) - 1) == 0;
        runsPerPrelude = isRuns ? std::atoi(argv[index] + sizeof(runsFlag) - 1) : 0;
        if (runsPerPrelude < 1)
        {
            std::fprintf(stderr, "expected --runs=N with N at least 1, not %s\n", argv[index]);
            return 2;
        }
    }
    testEnv();
    testDevice();
    return RUN_ALL_TESTS();
}
