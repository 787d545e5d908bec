#ifndef QUARVELIN_TEST_JVM_H
#define QUARVELIN_TEST_JVM_H

// One Java virtual machine per test process, run with -Xcheck:jni, with the project jar on its class
// path; the library is loaded by CLBlast's own static initialiser, as a Java program loads it.

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

JNIEnv* testEnv();
JavaVM* testJvm();
jclass clblastClass();

// Fails the current test (and clears it) when a Java exception is pending.
void expectNoPendingException(JNIEnv* env, const char* where);

// The pending exception's class name ("java.lang.NullPointerException") and message; clears it.
struct PendingException
{
    std::string className;
    std::string message;
};
PendingException takePendingException(JNIEnv* env);

// A new object of an org.zelk handle class whose nativePointer holds the given value.
jobject newHandleObject(JNIEnv* env, const char* className, jlong nativePointer);
inline jlong handleBits(const void* handle) { return static_cast<jlong>(reinterpret_cast<intptr_t>(handle)); }
template <typename Handle>
Handle handleFromBits(jlong bits)
{
    return reinterpret_cast<Handle>(static_cast<intptr_t>(bits));
}
jlong nativePointerOf(JNIEnv* env, jobject object);
void setNativePointerField(JNIEnv* env, jobject object, jlong value);

jfloatArray newFloatArray(JNIEnv* env, const std::vector<jfloat>& values);
jdoubleArray newDoubleArray(JNIEnv* env, const std::vector<jdouble>& values);

void setLogLevel(JNIEnv* env, jint level);

// Local references made inside one scope are dropped with it.
class LocalFrame
{
public:
    explicit LocalFrame(JNIEnv* env, jint capacity = 256);
    ~LocalFrame();
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env_;
};

// Attaches the calling native thread to the JVM for the life of the object.
class AttachedThread
{
public:
    AttachedThread();
    ~AttachedThread();
    AttachedThread(const AttachedThread&) = delete;
    AttachedThread& operator=(const AttachedThread&) = delete;
    JNIEnv* env() const { return env_; }

private:
    JNIEnv* env_ = nullptr;
};

#endif
