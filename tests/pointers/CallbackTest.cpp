// Callback records, the map from context to record, and the end of a callback on a thread that was
// attached for it.

#include "AllocationFailure.h"
#include "CLJNIUtils.h"
#include "PointerObjects.h"
#include "StdoutCapture.h"
#include "TestJvm.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace
{
// Creates a java.lang.Object through its no-argument constructor. The class reference is deleted
// at once, and the object reference is left for the caller's frame to end.
jobject newJavaObject(JNIEnv* env)
{
    jclass cls = env->FindClass("java/lang/Object");
    jobject object = env->NewObject(cls, env->GetMethodID(cls, "<init>", "()V"));
    env->DeleteLocalRef(cls);
    return object;
}

// Leaves the NumberFormatException of Integer.parseInt("x") pending, as a Java callback that threw.
void throwFromJava(JNIEnv* env)
{
    jclass integer = env->FindClass("java/lang/Integer");
    env->CallStaticIntMethod(integer, env->GetStaticMethodID(integer, "parseInt", "(Ljava/lang/String;)I"),
                             env->NewStringUTF("x"));
}

// A record of two objects that only the record keeps alive once the frame that made them is gone.
CallbackInfo* recordOfFreshObjects(JNIEnv* env, TrackedObjects& tracked)
{
    // The frame ends the local references to both objects when this function returns. After that,
    // only the record's own references can keep the objects alive, and tracked is used to see when
    // they are collected.
    LocalFrame frame(env);
    jobject first = tracked.track(newJavaObject(env));
    jobject second = tracked.track(newJavaObject(env));
    CallbackInfo* callbackInfo = initCallbackInfo(env, first, second);
    // IsSameObject checks that the record refers to the very objects passed in. The check is
    // skipped on a null result so that the caller's ASSERT reports that failure.
    if (callbackInfo != nullptr)
    {
        EXPECT_TRUE(env->IsSameObject(callbackInfo->firstObjectRef, first));
        EXPECT_TRUE(env->IsSameObject(callbackInfo->secondObjectRef, second));
    }
    return callbackInfo;
}

// Raises logging to LOG_DEBUGTRACE and captures stdout for the action only. finish is called in
// the return statement, before either scope object is destroyed, so the whole log is read while
// the level is still raised.
std::string capturedAtLevel6(const std::function<void()>& action)
{
    LogLevelScope level(LOG_DEBUGTRACE);
    StdoutCapture capture;
    action();
    return capture.finish();
}
}

TEST(CallbackInfo, HoldsBothObjectsUntilDeleted)
{
    JNIEnv* env = testEnv();
    TrackedObjects tracked(env);
    CallbackInfo* callbackInfo = nullptr;
    const std::string initLog = capturedAtLevel6([&] { callbackInfo = recordOfFreshObjects(env, tracked); });
    ASSERT_NE(callbackInfo, nullptr);
    EXPECT_EQ(initLog, "Executing initCallbackInfo\n");
    // The frame that made the objects has ended and nothing has been collected, so the record's
    // references alone are holding them.
    EXPECT_EQ(tracked.countCollected(), 0u);

    const std::string deleteLog = capturedAtLevel6([&] { deleteCallbackInfo(env, callbackInfo); });

    EXPECT_EQ(deleteLog, "Executing deleteCallbackInfo\n");
    EXPECT_EQ(callbackInfo, nullptr);
    // After the delete, every tracked object can be collected, and the caller's pointer has been
    // cleared through the reference parameter.
    EXPECT_EQ(tracked.countCollected(), tracked.size());
}

TEST(CallbackInfo, NullObjectsLeaveTheirFieldsNull)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    jobject object = newJavaObject(env);
    // Covers both objects null, only the first set and only the second set. Each field must be
    // null exactly when its argument was.
    const std::pair<jobject, jobject> pairs[] = {{nullptr, nullptr}, {object, nullptr}, {nullptr, object}};
    for (const auto& [first, second] : pairs)
    {
        CallbackInfo* callbackInfo = initCallbackInfo(env, first, second);
        ASSERT_NE(callbackInfo, nullptr);
        EXPECT_EQ(callbackInfo->firstObjectRef == nullptr, first == nullptr);
        EXPECT_EQ(callbackInfo->secondObjectRef == nullptr, second == nullptr);
        deleteCallbackInfo(env, callbackInfo);
        EXPECT_EQ(callbackInfo, nullptr);
    }
    expectNoPendingException(env, "callback records");
}

TEST(CallbackInfo, FailedAllocationThrows)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    CallbackInfo* callbackInfo = nullptr;
    {
        // The failure scope covers only the object creation and initCallbackInfo. The record is
        // expected to come back null with an OutOfMemoryError carrying the callback message.
        AllocationFailure failure(0);
        callbackInfo = initCallbackInfo(env, newJavaObject(env), nullptr);
    }

    EXPECT_EQ(callbackInfo, nullptr);
    const PendingException thrown = takePendingException(env);
    EXPECT_EQ(thrown.className, "java.lang.OutOfMemoryError");
    EXPECT_EQ(thrown.message, "Out of memory when preparing callback function");
}

TEST(CallbackInfo, DeletingNullOnlyLogs)
{
    JNIEnv* env = testEnv();
    CallbackInfo* callbackInfo = nullptr;

    // Deleting a null record still logs its entry line, and the pointer stays null.
    EXPECT_EQ(capturedAtLevel6([&] { deleteCallbackInfo(env, callbackInfo); }), "Executing deleteCallbackInfo\n");
    EXPECT_EQ(callbackInfo, nullptr);
}

TEST(ContextCallbackMap, DestroyFreesOnlyTheContextsRecord)
{
    JNIEnv* env = testEnv();
    // The contexts are only used as keys into contextCallbackMap and are never passed to OpenCL.
    const auto context = reinterpret_cast<cl_context>(0x100);
    const auto otherContext = reinterpret_cast<cl_context>(0x200);
    TrackedObjects tracked(env);
    contextCallbackMap[context] = recordOfFreshObjects(env, tracked);
    CallbackInfo* otherRecord = initCallbackInfo(env, nullptr, nullptr);
    contextCallbackMap[otherContext] = otherRecord;

    // A context that is not in the map logs nothing and removes nothing, so both entries are still
    // there.
    EXPECT_EQ(capturedAtLevel6([&] { destroyCallbackInfo(env, reinterpret_cast<cl_context>(0x300)); }), "");
    EXPECT_EQ(contextCallbackMap.size(), 2u);
    EXPECT_EQ(capturedAtLevel6([&] { destroyCallbackInfo(env, context); }), "Executing deleteCallbackInfo\n");

    EXPECT_EQ(contextCallbackMap.count(context), 0u);
    EXPECT_EQ(contextCallbackMap.at(otherContext), otherRecord);
    EXPECT_EQ(tracked.countCollected(), tracked.size());
    // contextCallbackMap is global and shared with other tests, so the second entry is destroyed
    // as well, leaving the map empty.
    destroyCallbackInfo(env, otherContext);
    EXPECT_TRUE(contextCallbackMap.empty());
}

TEST(CallbackException, IsReplacedByOneRuntimeExceptionWithoutCause)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    // With nothing pending, replaceCallbackException returns false and raises nothing.
    EXPECT_FALSE(replaceCallbackException(env));
    EXPECT_FALSE(env->ExceptionCheck());

    throwFromJava(env);
    ASSERT_TRUE(env->ExceptionCheck());
    EXPECT_TRUE(replaceCallbackException(env));

    // The exception is taken before ExceptionClear because getCause cannot be called while an
    // exception is pending. It is thrown again afterwards so that takePendingException can read
    // its class and message.
    jthrowable thrown = env->ExceptionOccurred();
    ASSERT_NE(thrown, nullptr);
    env->ExceptionClear();
    jclass throwable = env->FindClass("java/lang/Throwable");
    jobject cause = env->CallObjectMethod(thrown, env->GetMethodID(throwable, "getCause", "()Ljava/lang/Throwable;"));
    expectNoPendingException(env, "getCause");
    EXPECT_EQ(cause, nullptr);
    env->Throw(thrown);
    const PendingException pending = takePendingException(env);
    EXPECT_EQ(pending.className, "java.lang.RuntimeException");
    EXPECT_EQ(pending.message, "From CL callback");
}

namespace
{
enum class AttachState
{
    Attached,
    Detached
};

// Runs finishCallback at the end of a callback on a native thread attached for it, and tells
// whether the thread was still attached afterwards (detaching it then). HotSpot hands the exception
// pending at a detach to the thread's uncaught-exception handler, which prints it on standard error.
AttachState finishCallbackOnAttachedThread(bool callbackThrew, std::string& pendingAfterwards)
{
    // state stays Attached unless GetEnv reports the thread detached after finishCallback. The
    // lambda captures it by reference, and join makes sure the thread has finished before it is
    // returned.
    AttachState state = AttachState::Attached;
    std::thread callbackThread([&] {
        JavaVM* jvm = testJvm();
        JNIEnv* env = nullptr;
        ASSERT_EQ(jvm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr), JNI_OK);
        if (callbackThrew)
        {
            throwFromJava(env);
        }
        finishCallback(env);
        JNIEnv* current = nullptr;
        // JNI_EDETACHED means finishCallback detached the thread, so env must no longer be used
        // and the lambda returns at once.
        if (jvm->GetEnv(reinterpret_cast<void**>(&current), JNI_VERSION_1_4) == JNI_EDETACHED)
        {
            state = AttachState::Detached;
            return;
        }
        // The thread is still attached here. The class of the pending exception is recorded (the
        // test without an exception expects an empty string), and then the thread is detached so
        // it can end.
        pendingAfterwards = takePendingException(env).className;
        jvm->DetachCurrentThread();
    });
    callbackThread.join();
    return state;
}

class GlobalJvmScope
{
public:
    // Replaces the global globalJvm for one test and puts the saved value back in the destructor.
    // Copying is deleted so the value is restored exactly once.
    explicit GlobalJvmScope(JavaVM* jvm) : saved_(globalJvm) { globalJvm = jvm; }
    ~GlobalJvmScope() { globalJvm = saved_; }
    GlobalJvmScope(const GlobalJvmScope&) = delete;
    GlobalJvmScope& operator=(const GlobalJvmScope&) = delete;

private:
    JavaVM* saved_;
};
}

TEST(FinishCallback, DetachesOnlyAfterAJavaException)
{
    GlobalJvmScope vm(testJvm());
    std::string pending;

    // When no Java exception is pending, finishCallback leaves the thread attached, and nothing is
    // pending afterwards.
    EXPECT_EQ(finishCallbackOnAttachedThread(false, pending), AttachState::Attached);
    EXPECT_EQ(pending, "");
    // A Java exception pending at the end of the callback makes finishCallback detach the thread.
    EXPECT_EQ(finishCallbackOnAttachedThread(true, pending), AttachState::Detached);
}

TEST(FinishCallback, NeverDetachesWithoutAVirtualMachine)
{
    GlobalJvmScope vm(nullptr);
    std::string pending;

    // With no virtual machine set, the thread stays attached, and the pending exception is a
    // RuntimeException rather than the NumberFormatException that was thrown.
    EXPECT_EQ(finishCallbackOnAttachedThread(true, pending), AttachState::Attached);
    EXPECT_EQ(pending, "java.lang.RuntimeException");
}
