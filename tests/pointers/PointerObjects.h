#ifndef QUARVELIN_TEST_POINTER_OBJECTS_H
#define QUARVELIN_TEST_POINTER_OBJECTS_H

// Java objects for the tests of pointer data, property lists, handle lists and callback records:
// org.zelk.Pointer objects with their fields set, java.nio buffers of every kind, and a probe that
// tells whether native code still holds a reference to an object.

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Logger.h"

struct PointerFields
{
    jlong nativePointer = 0;
    jlong byteOffset = 0;
    jobjectArray pointers = nullptr;
    jobject buffer = nullptr;
};

jobject newPointer(JNIEnv* env, const PointerFields& fields);
jobject newPointerToAddress(JNIEnv* env, const void* address, jlong byteOffset = 0);
jobject newPointerToBuffer(JNIEnv* env, jobject buffer, jlong byteOffset = 0);
jobjectArray newObjectArray(JNIEnv* env, const char* componentClass, const std::vector<jobject>& elements);
jobject newPointerToPointers(JNIEnv* env, const std::vector<jobject>& elements, jlong byteOffset = 0);

jlong byteOffsetOf(JNIEnv* env, jobject object);
jobjectArray pointersOf(JNIEnv* env, jobject pointer);
void setPointers(JNIEnv* env, jobject pointer, jobjectArray pointers);

jlong addressBits(const void* address);

// java.nio buffers: array-backed (LongBuffer.wrap), read-only heap, and direct over test memory.
jlongArray newLongArray(JNIEnv* env, const std::vector<jlong>& values);
std::vector<jlong> longArrayValues(JNIEnv* env, jlongArray array);
jobject wrapLongs(JNIEnv* env, jlongArray array);
jobject readOnlyLongBuffer(JNIEnv* env, const std::vector<jlong>& values);
jobject directByteBuffer(JNIEnv* env, void* memory, jlong bytes);
jobject directLongBuffer(JNIEnv* env, jlong* memory, jlong count);
// `Type`Buffer.wrap over a new zeroed array of the JNI signature letter's type ('B', 'C', ..., 'D').
jobject wrapNewArray(JNIEnv* env, char elementSignature, jsize length);

// Weak references to objects that a test makes in a local frame of its own: once the frame is gone,
// only a global reference that native code holds keeps them from a full collection.
class TrackedObjects
{
public:
    explicit TrackedObjects(JNIEnv* env) : env_(env) {}
    ~TrackedObjects();
    TrackedObjects(const TrackedObjects&) = delete;
    TrackedObjects& operator=(const TrackedObjects&) = delete;

    template <typename Object>
    Object track(Object object)
    {
        weak_.push_back(env_->NewWeakGlobalRef(object));
        return object;
    }
    size_t size() const { return weak_.size(); }
    // How many of them are gone after a full collection.
    size_t countCollected() const;

private:
    JNIEnv* env_;
    std::vector<jweak> weak_;
};

// Sets the level of the library code linked into the test for the life of the object.
class LogLevelScope
{
public:
    explicit LogLevelScope(LogLevel level);
    ~LogLevelScope();
    LogLevelScope(const LogLevelScope&) = delete;
    LogLevelScope& operator=(const LogLevelScope&) = delete;

private:
    int32_t saved_;
};

// A -Xcheck:jni report in text that a test captured from standard output; the report of a JNI call
// made while a critical access is held starts with "Warning:", which the suite's filter misses.
bool hasJniReport(const std::string& capturedText);

std::string formatPointer(const void* pointer);

#endif
