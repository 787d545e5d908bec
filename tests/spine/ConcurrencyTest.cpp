// Several Java threads calling at once while another changes the log level.

#include <gtest/gtest.h>

#include "Routines.h"
#include "StdoutCapture.h"
#include "TestJvm.h"
#include "TestOpenCL.h"

#include <atomic>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Four caller threads run beside one thread that changes the log level, for 4 × 25 = 100 calls in
// all.
constexpr int kCallers = 4;
constexpr int kCallsPerCaller = 25;
// Used as m, n, k and every leading dimension, so each matrix is 8 × 8.
constexpr jlong kSize = 8;

struct CallerResult
{
    // Each caller writes only its own CallerResult, and the main thread reads them only after
    // join, so the counters need no synchronisation.
    int failedCalls = 0;
    int wrongResults = 0;
};

// Each caller has its own queue and buffers; C = alpha * A * B with A and B all ones gives alpha * kSize.
void callRepeatedly(int caller, int calls, CallerResult& result)
{
    // A JNIEnv is valid only on its own thread, so each caller takes its env from its own
    // attachment.
    AttachedThread attached;
    JNIEnv* env = attached.env();
    LocalFrame frame(env);
    cl_int status = CL_SUCCESS;
    // A queue of its own keeps one caller's reads of c from waiting on, or seeing, another
    // caller's work.
    cl_command_queue queue = clCreateCommandQueue(testDevice().context, testDevice().device, 0, &status);
    ASSERT_EQ(status, CL_SUCCESS);
    const std::vector<double> ones(kSize * kSize, 1.0);
    DeviceBuffer a(ones.data(), ones.size() * sizeof(double));
    DeviceBuffer b(ones.data(), ones.size() * sizeof(double));
    DeviceBuffer c(ones.size() * sizeof(double));
    jobject javaA = newHandleObject(env, "org/zelk/cl_mem", handleBits(a.handle()));
    jobject javaB = newHandleObject(env, "org/zelk/cl_mem", handleBits(b.handle()));
    jobject javaC = newHandleObject(env, "org/zelk/cl_mem", handleBits(c.handle()));
    jobject javaQueue = newHandleObject(env, "org/zelk/cl_command_queue", handleBits(queue));
    // One event object is reused: each successful call writes a new event into it, which is waited
    // on and released before the next call.
    jobject event = newHandleObject(env, "org/zelk/cl_event", 0);
    jmethodID dgemm = env->GetStaticMethodID(clblastClass(), "CLBlastDgemmNative", routineNamed("CLBlastDgemm").javaSignature().c_str());

    for (int call = 0; call < calls; ++call)
    {
        // alpha differs for every caller and call; for example, caller 2, call 7 gives 207 and
        // expects 207 × 8 = 1656 in c, so a result left by another call is caught.
        const double alpha = caller * 100 + call;
        const jint called = env->CallStaticIntMethod(clblastClass(), dgemm, 102, 111, 111, kSize, kSize, kSize, alpha,
            javaA, jlong{0}, kSize, javaB, jlong{0}, kSize, 0.0, javaC, jlong{0}, kSize, javaQueue, event);
        expectNoPendingException(env, "CLBlastDgemmNative");
        if (called != CL_SUCCESS)
        {
            ++result.failedCalls;
            continue;
        }
        waitAndRelease(handleFromBits<cl_event>(nativePointerOf(env, event)));
        const auto values = c.readAs<double>();
        // Only the first and the last element are compared.
        if (values.front() != alpha * kSize || values.back() != alpha * kSize) ++result.wrongResults;
    }
    clReleaseCommandQueue(queue);
}

TEST(Concurrency, ThreadsCallAtOnceWhileTheLogLevelChanges)
{
    std::vector<CallerResult> results(kCallers);
    // Stays true until every caller has joined, so the level keeps changing through all of the
    // calls.
    std::atomic<bool> calling{true};
    StdoutCapture capture;
    std::thread levelChanger([&calling] {
        AttachedThread attached;
        for (jint level = 0; calling.load(); level = level == 5 ? 0 : 5)
        {
            setLogLevel(attached.env(), level);
            std::this_thread::yield();
        }
        // Ends with level 1 set, whatever the toggling last left.
        setLogLevel(attached.env(), 1);
    });
    std::vector<std::thread> callers;
    for (int caller = 0; caller < kCallers; ++caller)
    {
        callers.emplace_back(callRepeatedly, caller, kCallsPerCaller, std::ref(results[caller]));
    }
    for (std::thread& caller : callers) caller.join();
    calling = false;
    levelChanger.join();
    const std::string logged = capture.finish();

    for (int caller = 0; caller < kCallers; ++caller)
    {
        EXPECT_EQ(results[caller].failedCalls, 0) << "caller " << caller;
        EXPECT_EQ(results[caller].wrongResults, 0) << "caller " << caller;
    }
    // Whatever the level was at each call, every message that was written is whole.
    const std::regex wholeLine(
        R"(Executing CLBlastDgemm\(layout=102, a_transpose=111, b_transpose=111, m=8, n=8, k=8, alpha=\d+\.000000, )"
        R"(a_buffer=0x[0-9a-f]+, a_offset=0, a_ld=8, b_buffer=0x[0-9a-f]+, b_offset=0, b_ld=8, beta=0\.000000, )"
        R"(c_buffer=0x[0-9a-f]+, c_offset=0, c_ld=8, queue=0x[0-9a-f]+, event=0x[0-9a-f]+\))");
    // Each captured line must match the whole message; a torn or interleaved write would fail the
    // match.
    std::istringstream lines(logged);
    int lineCount = 0;
    for (std::string line; std::getline(lines, line); ++lineCount)
    {
        EXPECT_TRUE(std::regex_match(line, wholeLine)) << line;
    }
    // The level in effect at each call decides whether that call logs, so only an upper bound of
    // 100 lines can be asserted.
    EXPECT_LE(lineCount, kCallers * kCallsPerCaller);
}
}
