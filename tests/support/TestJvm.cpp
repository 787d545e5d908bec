/*
 * Creates one Java virtual machine per process, lazily and once, with -Xcheck:jni and the test
 * class and library paths, and keeps its main JNIEnv and a global reference to the CLBlast class.
 * Helpers build handle objects by writing their nativePointer long field, copy vectors into Java
 * arrays, turn a pending exception into its class name and message, and fail the test on an
 * unexpected one. LocalFrame pushes and pops a local reference frame, and AttachedThread attaches
 * the current thread to the machine and detaches it.
 */
#include "TestJvm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace
{
// Set only by createJvm; mainEnv may be used only on the thread that created the machine.
JavaVM* jvm = nullptr;
JNIEnv* mainEnv = nullptr;
jclass clblast = nullptr;

void createJvm()
{
    std::string classPath = "-Djava.class.path=" QUARVELIN_TEST_CLASS_PATH;
    std::string libraryPath = "-Djava.library.path=" QUARVELIN_LIBRARY_DIR;
    std::vector<JavaVMOption> options = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>(libraryPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xss8m"), nullptr},
    };
    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_10;
    arguments.nOptions = static_cast<jint>(options.size());
    arguments.options = options.data();
    // With JNI_FALSE, an unknown option makes creation fail instead of being skipped.
    arguments.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(&jvm, reinterpret_cast<void**>(&mainEnv), &arguments) != JNI_OK)
    {
        std::fprintf(stderr, "Could not create the Java virtual machine\n");
        std::abort();
    }
    // Loading the class runs its static initialiser, which loads the library from a Java frame.
    jclass local = mainEnv->FindClass("org/zelk/blast/CLBlast");
    if (local == nullptr)
    {
        mainEnv->ExceptionDescribe();
        std::abort();
    }
    // A global reference stays usable after the local one is deleted and across later native
    // frames and threads.
    clblast = static_cast<jclass>(mainEnv->NewGlobalRef(local));
    mainEnv->DeleteLocalRef(local);
}

void ensureJvm()
{
    // call_once makes concurrent first callers wait for a single creation.
    static std::once_flag created;
    std::call_once(created, createJvm);
}

jclass nativePointerObjectClass(JNIEnv* env)
{
    // Found once, with the first caller's env; a global class reference is valid on every thread.
    static jclass global = [env] {
        jclass local = env->FindClass("org/zelk/NativePointerObject");
        auto result = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
        return result;
    }();
    return global;
}

jfieldID nativePointerField(JNIEnv* env)
{
    static jfieldID field = env->GetFieldID(nativePointerObjectClass(env), "nativePointer", "J");
    return field;
}

std::string callStringMethod(JNIEnv* env, jobject object, const char* className, const char* method)
{
    jclass cls = env->FindClass(className);
    jmethodID id = env->GetMethodID(cls, method, "()Ljava/lang/String;");
    // DeleteLocalRef is one of the calls JNI permits while an exception is pending, so it may come
    // before the check.
    auto text = static_cast<jstring>(env->CallObjectMethod(object, id));
    env->DeleteLocalRef(cls);
    if (env->ExceptionCheck())
    {
        env->ExceptionClear();
        return "<exception while describing exception>";
    }
    if (text == nullptr)
    {
        return "";
    }
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string result(chars);
    env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(text);
    return result;
}
}

JNIEnv* testEnv()
{
    ensureJvm();
    return mainEnv;
}

JavaVM* testJvm()
{
    ensureJvm();
    return jvm;
}

jclass clblastClass()
{
    ensureJvm();
    return clblast;
}

PendingException takePendingException(JNIEnv* env)
{
    jthrowable thrown = env->ExceptionOccurred();
    if (thrown == nullptr)
    {
        return {};
    }
    // The exception is cleared first because most JNI calls, the method calls below included, are
    // not allowed while one is pending.
    env->ExceptionClear();
    jclass cls = env->GetObjectClass(thrown);
    // getName is called on the exception's Class object, giving a name such as
    // java.lang.IllegalStateException.
    PendingException result{callStringMethod(env, cls, "java/lang/Class", "getName"),
                            callStringMethod(env, thrown, "java/lang/Throwable", "getMessage")};
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(thrown);
    return result;
}

void expectNoPendingException(JNIEnv* env, const char* where)
{
    if (env->ExceptionCheck())
    {
        PendingException pending = takePendingException(env);
        ADD_FAILURE() << where << ": unexpected " << pending.className << ": " << pending.message;
    }
}

jobject newHandleObject(JNIEnv* env, const char* className, jlong nativePointer)
{
    jclass cls = env->FindClass(className);
    jmethodID constructor = env->GetMethodID(cls, "<init>", "()V");
    jobject object = env->NewObject(cls, constructor);
    env->DeleteLocalRef(cls);
    expectNoPendingException(env, className);
    setNativePointerField(env, object, nativePointer);
    return object;
}

jlong nativePointerOf(JNIEnv* env, jobject object)
{
    return env->GetLongField(object, nativePointerField(env));
}

void setNativePointerField(JNIEnv* env, jobject object, jlong value)
{
    env->SetLongField(object, nativePointerField(env), value);
}

jfloatArray newFloatArray(JNIEnv* env, const std::vector<jfloat>& values)
{
    jfloatArray array = env->NewFloatArray(static_cast<jsize>(values.size()));
    env->SetFloatArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    return array;
}

jdoubleArray newDoubleArray(JNIEnv* env, const std::vector<jdouble>& values)
{
    jdoubleArray array = env->NewDoubleArray(static_cast<jsize>(values.size()));
    env->SetDoubleArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    return array;
}

void setLogLevel(JNIEnv* env, jint level)
{
    // The method ID is looked up on the first call only and then reused.
    static jmethodID setter = env->GetStaticMethodID(clblastClass(), "setLogLevelNative", "(I)V");
    env->CallStaticVoidMethod(clblastClass(), setter, level);
    expectNoPendingException(env, "setLogLevelNative");
}

LocalFrame::LocalFrame(JNIEnv* env, jint capacity) : env_(env)
{
    // PushLocalFrame returns nonzero when it cannot reserve room for capacity local references.
    if (env_->PushLocalFrame(capacity) != 0)
    {
        std::abort();
    }
}

LocalFrame::~LocalFrame()
{
    // Passing nullptr frees every local reference created since the push and returns none.
    env_->PopLocalFrame(nullptr);
}

AttachedThread::AttachedThread()
{
    // Gives this thread its own JNIEnv, since mainEnv belongs to the thread that created the
    // machine.
    if (testJvm()->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) != JNI_OK)
    {
        std::abort();
    }
}

AttachedThread::~AttachedThread()
{
    testJvm()->DetachCurrentThread();
}
