/*
 * Test helpers that build and inspect Java Pointer objects and NIO buffers through JNI. newPointer
 * creates a Pointer and writes its four fields: native address, byte offset, pointer array and
 * buffer. The newPointerTo wrappers fill one target and leave the others zero or null. The buffer
 * helpers call Java methods looked up by name on every call, and report any pending exception
 * through expectNoPendingException. TrackedObjects forces a collection and counts cleared weak
 * references, while LogLevelScope restores the logger level when the scope ends.
 */
#include "PointerObjects.h"

#include "PointerUtils.h"
#include "TestJvm.h"

#include <gtest/gtest.h>

#include <cstdio>

// The Pointer is built with the no-argument constructor, and the fields are then written directly
// through JNI, so no Java setter runs.
jobject newPointer(JNIEnv* env, const PointerFields& fields)
{
    jobject pointer = env->NewObject(Pointer_Class, Pointer_Constructor);
    expectNoPendingException(env, "new Pointer");
    env->SetLongField(pointer, NativePointerObject_nativePointer, fields.nativePointer);
    env->SetLongField(pointer, NativePointerObject_byteOffset, fields.byteOffset);
    env->SetObjectField(pointer, NativePointerObject_pointers, fields.pointers);
    env->SetObjectField(pointer, NativePointerObject_buffer, fields.buffer);
    return pointer;
}

jobject newPointerToAddress(JNIEnv* env, const void* address, jlong byteOffset)
{
    // For address 0x1000 and offset 8, the result has nativePointer 4096, byteOffset 8, and null
    // pointers and buffer.
    return newPointer(env, {addressBits(address), byteOffset, nullptr, nullptr});
}

jobject newPointerToBuffer(JNIEnv* env, jobject buffer, jlong byteOffset)
{
    // nativePointer stays 0, so only the buffer and the offset describe the target.
    return newPointer(env, {0, byteOffset, nullptr, buffer});
}

jobjectArray newObjectArray(JNIEnv* env, const char* componentClass, const std::vector<jobject>& elements)
{
    jclass component = env->FindClass(componentClass);
    // Elements start as null and are stored one by one.
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(elements.size()), component, nullptr);
    // The class reference can be released at once, because the array already holds its component
    // type.
    env->DeleteLocalRef(component);
    for (size_t index = 0; index < elements.size(); ++index)
    {
        env->SetObjectArrayElement(array, static_cast<jsize>(index), elements[index]);
    }
    // The check runs only after the loop, so a failed FindClass or a rejected store is reported
    // under the componentClass label.
    expectNoPendingException(env, componentClass);
    return array;
}

jobject newPointerToPointers(JNIEnv* env, const std::vector<jobject>& elements, jlong byteOffset)
{
    // The array's component class is Pointer, so each element must be a Pointer instance or the
    // store raises ArrayStoreException.
    return newPointer(env, {0, byteOffset, newObjectArray(env, "org/zelk/Pointer", elements), nullptr});
}

jlong byteOffsetOf(JNIEnv* env, jobject object)
{
    return env->GetLongField(object, NativePointerObject_byteOffset);
}

jobjectArray pointersOf(JNIEnv* env, jobject pointer)
{
    return static_cast<jobjectArray>(env->GetObjectField(pointer, NativePointerObject_pointers));
}

void setPointers(JNIEnv* env, jobject pointer, jobjectArray pointers)
{
    env->SetObjectField(pointer, NativePointerObject_pointers, pointers);
}

jlong addressBits(const void* address)
{
    // Going through uintptr_t lets the pointer's bits round-trip through the signed 64-bit jlong.
    return static_cast<jlong>(reinterpret_cast<uintptr_t>(address));
}

jlongArray newLongArray(JNIEnv* env, const std::vector<jlong>& values)
{
    jlongArray array = env->NewLongArray(static_cast<jsize>(values.size()));
    env->SetLongArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    return array;
}

std::vector<jlong> longArrayValues(JNIEnv* env, jlongArray array)
{
    // The vector is sized from the Java length so that the region copy fills it exactly; an empty
    // array gives an empty vector.
    std::vector<jlong> values(static_cast<size_t>(env->GetArrayLength(array)));
    env->GetLongArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
    return values;
}

namespace
{
// The class and method are looked up on every call, with nothing cached, and the single argument
// is passed as the only vararg.
jobject callStaticObject(JNIEnv* env, const char* className, const char* name, const char* signature, jobject argument)
{
    jclass cls = env->FindClass(className);
    jmethodID method = env->GetStaticMethodID(cls, name, signature);
    jobject result = env->CallStaticObjectMethod(cls, method, argument);
    env->DeleteLocalRef(cls);
    expectNoPendingException(env, name);
    return result;
}

jobject callObject(JNIEnv* env, jobject object, const char* name, const char* signature)
{
    jclass cls = env->GetObjectClass(object);
    jmethodID method = env->GetMethodID(cls, name, signature);
    jobject result = env->CallObjectMethod(object, method);
    env->DeleteLocalRef(cls);
    expectNoPendingException(env, name);
    return result;
}

// Maps a JNI element signature character to its NIO buffer class and array factory, so
// wrapNewArray can build the matching wrap call.
struct PrimitiveArrayType
{
    char signature;
    const char* bufferClass;
    jarray (*newArray)(JNIEnv*, jsize);
};

const PrimitiveArrayType primitiveArrayTypes[] = {
    {'B', "java/nio/ByteBuffer", [](JNIEnv* env, jsize n) -> jarray { return env->NewByteArray(n); }},
    {'C', "java/nio/CharBuffer", [](JNIEnv* env, jsize n) -> jarray { return env->NewCharArray(n); }},
    {'S', "java/nio/ShortBuffer", [](JNIEnv* env, jsize n) -> jarray { return env->NewShortArray(n); }},
    {'I', "java/nio/IntBuffer", [](JNIEnv* env, jsize n) -> jarray { return env->NewIntArray(n); }},
    {'J', "java/nio/LongBuffer", [](JNIEnv* env, jsize n) -> jarray { return env->NewLongArray(n); }},
    {'F', "java/nio/FloatBuffer", [](JNIEnv* env, jsize n) -> jarray { return env->NewFloatArray(n); }},
    {'D', "java/nio/DoubleBuffer", [](JNIEnv* env, jsize n) -> jarray { return env->NewDoubleArray(n); }},
};
}

jobject wrapLongs(JNIEnv* env, jlongArray array)
{
    return callStaticObject(env, "java/nio/LongBuffer", "wrap", "([J)Ljava/nio/LongBuffer;", array);
}

jobject readOnlyLongBuffer(JNIEnv* env, const std::vector<jlong>& values)
{
    // The result is a read-only view over a Java array copied from values.
    return callObject(env, wrapLongs(env, newLongArray(env, values)), "asReadOnlyBuffer", "()Ljava/nio/LongBuffer;");
}

jobject directByteBuffer(JNIEnv* env, void* memory, jlong bytes)
{
    jobject buffer = env->NewDirectByteBuffer(memory, bytes);
    expectNoPendingException(env, "NewDirectByteBuffer");
    return buffer;
}

jobject directLongBuffer(JNIEnv* env, jlong* memory, jlong count)
{
    // count is in longs, so 3 longs gives a 24-byte direct buffer viewed through asLongBuffer.
    return callObject(env, directByteBuffer(env, memory, count * static_cast<jlong>(sizeof(jlong))), "asLongBuffer",
                      "()Ljava/nio/LongBuffer;");
}

jobject wrapNewArray(JNIEnv* env, char elementSignature, jsize length)
{
    for (const PrimitiveArrayType& type : primitiveArrayTypes)
    {
        if (type.signature == elementSignature)
        {
            // For 'I' this builds "([I)Ljava/nio/IntBuffer;".
            const std::string wrapSignature = std::string("([") + type.signature + ")L" + type.bufferClass + ";";
            return callStaticObject(env, type.bufferClass, "wrap", wrapSignature.c_str(), type.newArray(env, length));
        }
    }
    // An unknown signature such as 'Z' records a non-fatal gtest failure and returns null.
    ADD_FAILURE() << "no array type " << elementSignature;
    return nullptr;
}

TrackedObjects::~TrackedObjects()
{
    // Weak global references are not freed automatically, so each one is deleted here.
    for (jweak weak : weak_)
    {
        env_->DeleteWeakGlobalRef(weak);
    }
}

size_t TrackedObjects::countCollected() const
{
    jclass system = env_->FindClass("java/lang/System");
    // System.gc is only a request, so the count can come out lower than the number of unreachable
    // objects.
    env_->CallStaticVoidMethod(system, env_->GetStaticMethodID(system, "gc", "()V"));
    env_->DeleteLocalRef(system);
    expectNoPendingException(env_, "System.gc");
    size_t collected = 0;
    for (jweak weak : weak_)
    {
        // A weak reference compares equal to null once its referent has been collected.
        collected += env_->IsSameObject(weak, nullptr) ? 1 : 0;
    }
    return collected;
}

// The level is saved before it is changed, so nested scopes restore their levels in reverse order.
LogLevelScope::LogLevelScope(LogLevel level) : saved_(Logger::currentLogLevel.load())
{
    Logger::setLogLevel(level);
}

LogLevelScope::~LogLevelScope()
{
    Logger::setLogLevel(static_cast<LogLevel>(saved_));
}

bool hasJniReport(const std::string& capturedText)
{
    // The text counts as a JNI report if it contains any of three phrases.
    return capturedText.find("in native method") != std::string::npos
        || capturedText.find("WARNING: JNI") != std::string::npos
        || capturedText.find("Warning: Calling other JNI functions") != std::string::npos;
}

std::string formatPointer(const void* pointer)
{
    char text[32];
    // A %p result longer than 31 characters would be truncated by snprintf, and the exact format
    // depends on the C library.
    std::snprintf(text, sizeof text, "%p", pointer);
    return text;
}
