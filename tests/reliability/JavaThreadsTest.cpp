// Java threads, started by Java code, calling entry points at once while another Java thread
// changes the log level: every result right, every log line whole, no -Xcheck:jni report.

#include <gtest/gtest.h>

#include "StdoutCapture.h"
#include "TestJvm.h"
#include "TestOpenCL.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Defines a compiled Java class, registers finishAndRead as its native method, and calls its
// static run. run receives a queue, a shared x of ones, one y of zeros per caller and a call
// count, and returns an array of failure strings. Each failure string becomes a test failure.
// Standard output captured while run executes must be one or more lines, each a whole Saxpy or
// Caxpy log line.
constexpr int kCallers = 8;
constexpr jint kCallsPerCaller = 1200;
// Length of x and of each y, in floats. It is also the float count kept by every y.
constexpr jint kFloats = 8;

// ConcurrentCallers.finishAndRead(cl_event, cl_mem, int)
jfloatArray JNICALL finishAndRead(JNIEnv* env, jclass, jobject event, jobject buffer, jint floats)
{
    // The wait comes before the read so that the read sees what the call behind the event wrote.
    // CL_TRUE makes the read blocking, so values is filled before it is returned.
    waitAndRelease(handleFromBits<cl_event>(nativePointerOf(env, event)));
    std::vector<jfloat> values(static_cast<size_t>(floats));
    clEnqueueReadBuffer(testDevice().queue, handleFromBits<cl_mem>(nativePointerOf(env, buffer)), CL_TRUE, 0,
                        values.size() * sizeof(jfloat), values.data(), 0, nullptr, nullptr);
    return newFloatArray(env, values);
}

// Defines the compiled test class in the application class loader, beside the library's classes.
jclass defineConcurrentCallers(JNIEnv* env)
{
    // The class file is read whole as raw bytes and handed to DefineClass below.
    std::ifstream file(CONCURRENT_CALLERS_CLASS, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    jobject loader = env->CallStaticObjectMethod(
        loaderClass, env->GetStaticMethodID(loaderClass, "getSystemClassLoader", "()Ljava/lang/ClassLoader;"));
    expectNoPendingException(env, "getSystemClassLoader");
    jclass callers = env->DefineClass("ConcurrentCallers", loader, reinterpret_cast<const jbyte*>(bytes.data()),
                                      static_cast<jsize>(bytes.size()));
    expectNoPendingException(env, "DefineClass");
    JNINativeMethod native{const_cast<char*>("finishAndRead"),
                           const_cast<char*>("(Lorg/zelk/cl_event;Lorg/zelk/cl_mem;I)[F"),
                           reinterpret_cast<void*>(finishAndRead)};
    // This must happen before run, because Java throws UnsatisfiedLinkError when it calls a native
    // method that has no implementation.
    env->RegisterNatives(callers, &native, 1);
    expectNoPendingException(env, "RegisterNatives");
    return callers;
}

TEST(JavaThreads, CallersGetTheirOwnResultsWhileTheLogLevelChanges)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    jclass callers = defineConcurrentCallers(env);
    ASSERT_NE(callers, nullptr);

    const std::vector<float> ones(kFloats, 1.0f);
    const std::vector<float> zeros(kFloats, 0.0f);
    DeviceBuffer x(ones.data(), ones.size() * sizeof(float));
    std::vector<DeviceBuffer> ys;
    jclass memClass = env->FindClass("org/zelk/cl_mem");
    // Element i holds caller i's y, each wrapping the handle of the matching DeviceBuffer in ys. x
    // is one buffer shared by all callers.
    jobjectArray javaYs = env->NewObjectArray(kCallers, memClass, nullptr);
    for (int caller = 0; caller < kCallers; ++caller)
    {
        ys.emplace_back(zeros.data(), zeros.size() * sizeof(float));
        env->SetObjectArrayElement(javaYs, caller, newHandleObject(env, "org/zelk/cl_mem", handleBits(ys.back().handle())));
        expectNoPendingException(env, "SetObjectArrayElement");
    }
    jobject javaX = newHandleObject(env, "org/zelk/cl_mem", handleBits(x.handle()));
    jobject queue = newHandleObject(env, "org/zelk/cl_command_queue", handleBits(testDevice().queue));
    jmethodID run = env->GetStaticMethodID(callers, "run",
        "(Lorg/zelk/cl_command_queue;Lorg/zelk/cl_mem;[Lorg/zelk/cl_mem;I)[Ljava/lang/String;");

    StdoutCapture capture;
    auto failures = static_cast<jobjectArray>(env->CallStaticObjectMethod(callers, run, queue, javaX, javaYs, kCallsPerCaller));
    // Finishing the capture before the exception checks keeps any output they produce out of the
    // log checked below.
    const std::string logged = capture.finish();
    expectNoPendingException(env, "ConcurrentCallers.run");
    ASSERT_NE(failures, nullptr);

    // Each element is one failure message from Java. An empty array means every caller got its
    // results.
    for (jsize index = 0; index < env->GetArrayLength(failures); ++index)
    {
        auto failure = static_cast<jstring>(env->GetObjectArrayElement(failures, index));
        const char* text = env->GetStringUTFChars(failure, nullptr);
        ADD_FAILURE() << text;
        env->ReleaseStringUTFChars(failure, text);
    }
    // Whatever the level was at each call, every line that was written is whole.
    const std::regex wholeLine(R"(Executing CLBlast[SC]axpy\(n=\d+, alpha=[^,]+, x_buffer=0x[0-9a-f]+, x_offset=0, )"
                               R"(x_inc=-?1, y_buffer=0x[0-9a-f]+, y_offset=0, y_inc=1, queue=0x[0-9a-f]+, event=0x[0-9a-f]+\))");
    std::istringstream lines(logged);
    int lineCount = 0;
    // regex_match needs the whole line to match. A line cut short or mixed with another thread's
    // output therefore fails, as does a line about any other routine.
    for (std::string line; std::getline(lines, line); ++lineCount)
    {
        EXPECT_TRUE(std::regex_match(line, wholeLine)) << line;
    }
    EXPECT_GT(lineCount, 0) << "the level never let a line through";
}
}
