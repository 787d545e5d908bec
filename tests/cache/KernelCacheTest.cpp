// Clearing and filling CLBlast's kernel cache from Java.

#include "RoutineArguments.h"
#include "Routines.h"
#include "TestJvm.h"
#include "TestOpenCL.h"

#include <gtest/gtest.h>

#include <vector>

// Two clears in a row, where the second finds the cache already empty; both must pass CLBlast's
// status through, raise nothing and log exactly one line.
TEST(ClearCache, ReturnsCLBlastsStatusAlsoWhenTheCacheIsAlreadyEmpty)
{
    JNIEnv* env = testEnv();
    const Routine& clearCache = routineNamed("CLBlastClearCache");
    for (const char* state : {"first clear", "already empty"})
    {
        // Labels any failure with the round it came from.
        SCOPED_TRACE(state);
        const CapturedCall call = callCaptured(env, clearCache, {});

        EXPECT_EQ(call.thrown.className, "") << call.thrown.message;
        EXPECT_EQ(call.status, CLBlastSuccess);
        EXPECT_EQ(call.log, "Executing CLBlastClearCache()\n");
    }
}

// jvalue{} zeroes the object slot, so the device argument is a Java null; the binding must refuse
// it with BINDING_FAILURE and a NullPointerException before it logs anything.
TEST(FillCache, NullDeviceIsReportedWithoutLoggingOrCallingCLBlast)
{
    JNIEnv* env = testEnv();
    const CapturedCall call = callCaptured(env, routineNamed("CLBlastFillCache"), {jvalue{}});

    EXPECT_EQ(call.status, BINDING_FAILURE);
    EXPECT_EQ(call.thrown.className, "java.lang.NullPointerException");
    EXPECT_EQ(call.thrown.message, "Parameter 'device' is null for CLBlastFillCache");
    EXPECT_EQ(call.log, "");
}

// A handle object holding native pointer 0 is not a Java null, so it gets past the null check. The
// expected status is whatever CLBlast itself returns for a null device, and that must not be
// success.
TEST(FillCache, DeviceWithoutHandleGetsCLBlastsOwnStatusForANullDevice)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    jvalue device{};
    device.l = newHandleObject(env, "org/zelk/cl_device_id", 0);

    const CapturedCall call = callCaptured(env, routineNamed("CLBlastFillCache"), {device});

    EXPECT_EQ(call.thrown.className, "") << call.thrown.message;
    EXPECT_EQ(call.status, CLBlastFillCache(nullptr));
    EXPECT_NE(call.status, CLBlastSuccess);
    // The log line prints the Java object reference with %p, not the native pointer it holds.
    EXPECT_EQ(call.log, "Executing CLBlastFillCache(device=" + printed("%p", static_cast<const void*>(device.l)) + ")\n");
    // The call reads the handle but leaves its stored pointer at 0.
    EXPECT_EQ(nativePointerOf(env, device.l), 0);
}

// Compiles every kernel of CLBlast: minutes on a cold pocl cache, so the only real fill.
TEST(FillCache, RealDeviceIsFilled)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    const jlong handle = handleBits(testDevice().device);
    jvalue device{};
    device.l = newHandleObject(env, "org/zelk/cl_device_id", handle);

    // Called through the exported entry directly rather than callCaptured, so no log or exception
    // is captured; a pending exception is checked on its own below.
    const jint status = routineNamed("CLBlastFillCache").callExported(env, clblastClass(), {device});

    expectNoPendingException(env, "CLBlastFillCache");
    EXPECT_EQ(status, CLBlastSuccess);
    // The device object still holds the same native pointer after the fill.
    EXPECT_EQ(nativePointerOf(env, device.l), handle);
}
