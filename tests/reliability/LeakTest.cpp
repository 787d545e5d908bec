// Nothing stays behind per call: over many calls of several entry points, on the success path and
// on each failure path, the memory that malloc hands out, the JVM's JNI global references and the
// OpenCL reference counts of the queue and buffers stay where they were after a warm-up.

#include <gtest/gtest.h>

#include "RoutineArgumentTable.h"
#include "Routines.h"
#include "TestJvm.h"
#include "TestOpenCL.h"

#include <jvmti.h>
#include <malloc.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr long kCalls = 100000;
constexpr long kWarmUpCalls = 20000;
// Calls between two local frames, so that the frames themselves stay small.
constexpr long kCallsPerFrame = 1000;

size_t mallocInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The JNI global references that the JVM holds, counted as roots of its heap.
jint globalReferenceCount()
{
    static jvmtiEnv* jvmti = [] {
        jvmtiEnv* env = nullptr;
        if (testJvm()->GetEnv(reinterpret_cast<void**>(&env), JVMTI_VERSION_1_2) != JNI_OK) return env;
        jvmtiCapabilities capabilities{};
        capabilities.can_tag_objects = 1;
        if (env->AddCapabilities(&capabilities) != JVMTI_ERROR_NONE) return static_cast<jvmtiEnv*>(nullptr);
        return env;
    }();
    if (jvmti == nullptr) return -1;
    jint count = 0;
    jvmtiHeapCallbacks callbacks{};
    callbacks.heap_reference_callback = [](jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo*, jlong, jlong, jlong,
                                           jlong*, jlong*, jint, void* counted) -> jint {
        if (kind == JVMTI_HEAP_REFERENCE_JNI_GLOBAL) ++*static_cast<jint*>(counted);
        // Roots only: do not follow references out of the objects reached.
        return 0;
    };
    if (jvmti->FollowReferences(0, nullptr, nullptr, &callbacks, &count) != JVMTI_ERROR_NONE) return -1;
    return count;
}

cl_uint referenceCount(cl_command_queue queue)
{
    cl_uint count = 0;
    clGetCommandQueueInfo(queue, CL_QUEUE_REFERENCE_COUNT, sizeof(count), &count, nullptr);
    return count;
}

cl_uint referenceCount(cl_mem buffer)
{
    cl_uint count = 0;
    clGetMemObjectInfo(buffer, CL_MEM_REFERENCE_COUNT, sizeof(count), &count, nullptr);
    return count;
}

void collectGarbage(JNIEnv* env)
{
    jclass system = env->FindClass("java/lang/System");
    env->CallStaticVoidMethod(system, env->GetStaticMethodID(system, "gc", "()V"));
    env->DeleteLocalRef(system);
    expectNoPendingException(env, "System.gc");
}

struct Usage
{
    size_t mallocBytes;
    jint globalReferences;
    std::vector<cl_uint> openclReferences;
};

// One path through an entry point: its routine, how its valid arguments of the first configuration
// are spoiled, and what every call must return.
struct LeakCase
{
    const char* name;
    const char* routine;
    std::function<void(JNIEnv*, const Routine&, std::vector<jvalue>&)> spoil;
    jint status;
    const char* exception;
};

void PrintTo(const LeakCase& leakCase, std::ostream* out) { *out << leakCase.name; }

void replaceInteger(const Routine& routine, std::vector<jvalue>& arguments, const char* parameter, jlong value)
{
    arguments[parameterIndex(routine, parameter)].j = value;
}

class LeakTest : public testing::TestWithParam<LeakCase>
{
protected:
    const LeakCase& leakCase = GetParam();
    const Routine& routine = routineNamed(leakCase.routine);
    JNIEnv* env = testEnv();
    LocalFrame frame{env};
    const BufferSet buffers{routine};
    RoutineCall call{env, routine, validArguments(routine, configurations().front(), buffers)};
    std::vector<jvalue> arguments = call.javaArguments();
    jmethodID method = env->GetStaticMethodID(clblastClass(), routine.javaName().c_str(), routine.javaSignature().c_str());
    long wrongResults = 0;

    // Before any call: nothing in flight holds the queue or a buffer.
    std::vector<cl_uint> idleReferences = openclReferences();

    void SetUp() override { leakCase.spoil(env, routine, arguments); }

    void callOnce()
    {
        const jint status = env->CallStaticIntMethodA(clblastClass(), method, arguments.data());
        // Where the call throws, its int result is not defined.
        const PendingException thrown = takePendingException(env);
        if (thrown.className != leakCase.exception || (thrown.className.empty() && status != leakCase.status))
        {
            ++wrongResults;
        }
        // The queue keeps what it needs of a released event until the work is done.
        const jlong event = nativePointerOf(env, call.javaEvent());
        if (event != 0 && event != EVENT_SENTINEL)
        {
            setNativePointerField(env, call.javaEvent(), 0);
            clReleaseEvent(handleFromBits<cl_event>(event));
        }
    }

    // The JVM's own memory settles too: its compilers have compiled what the calls run, and a
    // collection has run before each measurement.
    void callRepeatedly(long calls)
    {
        for (long done = 0; done < calls; done += kCallsPerFrame)
        {
            LocalFrame perFrame(env);
            for (long inFrame = 0; inFrame < kCallsPerFrame; ++inFrame) callOnce();
            clFinish(testDevice().queue);
        }
        collectGarbage(env);
    }

    std::vector<cl_uint> openclReferences() const
    {
        std::vector<cl_uint> counts{referenceCount(testDevice().queue)};
        for (const std::string& buffer : buffers.names()) counts.push_back(referenceCount(buffers.handle(buffer)));
        return counts;
    }

    // pocl drops a finished command's hold on its queue and buffers on its own thread, at times
    // after clFinish has returned: the counts are read once they are back where they were before the
    // first call, or after a few seconds. A hold left per call stays, and shows.
    Usage usage() const
    {
        std::vector<cl_uint> counts = openclReferences();
        for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
             counts != idleReferences && std::chrono::steady_clock::now() < deadline; counts = openclReferences())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {mallocInUse(), globalReferenceCount(), counts};
    }
};

TEST_P(LeakTest, RepeatedCallsKeepMemoryAndReferencesSteady)
{
    callRepeatedly(kWarmUpCalls);
    const Usage before = usage();
    callRepeatedly(kCalls);
    const Usage after = usage();

    EXPECT_EQ(wrongResults, 0);
    const auto grown = static_cast<long>(after.mallocBytes) - static_cast<long>(before.mallocBytes);
    std::printf("%s: %ld calls, malloc'd memory in use %zu -> %zu bytes (%+.3f bytes per call), JNI global references "
                "%d -> %d\n",
                leakCase.name, kCalls, before.mallocBytes, after.mallocBytes, static_cast<double>(grown) / kCalls,
                before.globalReferences, after.globalReferences);
    EXPECT_LT(grown, kCalls) << "more than one byte per call";
    ASSERT_GE(before.globalReferences, 0) << "the JVM does not count its global references";
    EXPECT_EQ(after.globalReferences, before.globalReferences);
    EXPECT_EQ(after.openclReferences, before.openclReferences);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LeakTest,
    testing::Values(
        LeakCase{"SaxpySucceeds", "CLBlastSaxpy",
                 [](JNIEnv*, const Routine& routine, std::vector<jvalue>& arguments) { replaceInteger(routine, arguments, "n", 2); },
                 CLBlastSuccess, ""},
        LeakCase{"ZgemmSucceeds", "CLBlastZgemm",
                 [](JNIEnv*, const Routine& routine, std::vector<jvalue>& arguments) {
                     for (const char* size : {"m", "n", "k"}) replaceInteger(routine, arguments, size, 1);
                 },
                 CLBlastSuccess, ""},
        LeakCase{"SaxpyWithoutEvent", "CLBlastSaxpy",
                 [](JNIEnv*, const Routine& routine, std::vector<jvalue>& arguments) {
                     replaceInteger(routine, arguments, "n", 2);
                     arguments[parameterIndex(routine, "event")].l = nullptr;
                 },
                 CLBlastSuccess, ""},
        LeakCase{"DgemvNullBuffer", "CLBlastDgemv",
                 [](JNIEnv*, const Routine& routine, std::vector<jvalue>& arguments) {
                     arguments[parameterIndex(routine, "x_buffer")].l = nullptr;
                 },
                 BINDING_FAILURE, "java.lang.NullPointerException"},
        LeakCase{"CaxpyNullQueue", "CLBlastCaxpy",
                 [](JNIEnv*, const Routine& routine, std::vector<jvalue>& arguments) {
                     arguments[parameterIndex(routine, "queue")].l = nullptr;
                 },
                 BINDING_FAILURE, "java.lang.NullPointerException"},
        LeakCase{"CgemmShortComplexScalar", "CLBlastCgemm",
                 [](JNIEnv* env, const Routine& routine, std::vector<jvalue>& arguments) {
                     arguments[parameterIndex(routine, "beta")].l = newFloatArray(env, {1.0f});
                 },
                 BINDING_FAILURE, "java.lang.ArrayIndexOutOfBoundsException"},
        LeakCase{"SscalRejectedByCLBlast", "CLBlastSscal",
                 [](JNIEnv*, const Routine& routine, std::vector<jvalue>& arguments) { replaceInteger(routine, arguments, "n", 0); },
                 CLBlastInvalidDimension, ""},
        // Seven elements backwards from x_offset = 5: CLBlast's own test passes, the last one lies before
        // the buffer.
        LeakCase{"DaxpyReadingBeforeItsBuffer", "CLBlastDaxpy",
                 [](JNIEnv*, const Routine& routine, std::vector<jvalue>& arguments) {
                     replaceInteger(routine, arguments, "n", 7);
                     replaceInteger(routine, arguments, "x_offset", 5);
                     replaceInteger(routine, arguments, "x_inc", -1);
                 },
                 CLBlastInsufficientMemoryX, ""},
        LeakCase{"StrmvCopyOfXTooLargeToAllocate", "CLBlastStrmv",
                 [](JNIEnv*, const Routine& routine, std::vector<jvalue>& arguments) {
                     replaceInteger(routine, arguments, "x_offset", int64_t{1} << 40);
                 },
                 CLBlastInvalidBufferSize, ""}),
    [](const testing::TestParamInfo<LeakCase>& info) { return std::string(info.param.name); });
}
