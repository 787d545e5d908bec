/*
 * Caches JNI method IDs for Object, Class, String and Buffer, throws Java exceptions by class
 * name, writes single elements into primitive Java arrays, and copies Java strings into native
 * zero-terminated buffers. initJNIUtils fills the cached IDs. It must succeed before any call that
 * reaches StringBytes, because StringBytes calls getBytes through String_getBytes. The init
 * overloads all follow one pattern: they store the lookup result, log on null, and return whether
 * it was found. Every native copy is a new[] array, and the caller frees it with delete[].
 */
#include "JNIUtils.h"

#include "ConversionsCL.h"
#include "Logger.h"

#include <cstdio>

// Null until initJNIUtils looks them up. Method IDs are not references, so they need no global
// reference to be kept between native calls.
jmethodID Object_getClass = nullptr;
jmethodID Class_getComponentType = nullptr;
jmethodID Class_newInstance = nullptr;
jmethodID String_getBytes = nullptr;
jmethodID Buffer_isDirect = nullptr;
jmethodID Buffer_hasArray = nullptr;
jmethodID Buffer_array = nullptr;

bool init(JNIEnv* env, jclass& cls, const char* name)
{
    cls = env->FindClass(name);
    if (cls == nullptr)
    {
        Logger::log(LOG_ERROR, "Failed to access class '%s'\n", name);
        return false;
    }
    return true;
}

bool init(JNIEnv* env, jclass cls, jfieldID& field, const char* name, const char* signature)
{
    field = env->GetFieldID(cls, name, signature);
    if (field == nullptr)
    {
        Logger::log(LOG_ERROR, "Failed to access field '%s'\n", name);
        return false;
    }
    return true;
}

bool init(JNIEnv* env, jclass cls, jmethodID& method, const char* name, const char* signature)
{
    method = env->GetMethodID(cls, name, signature);
    if (method == nullptr)
    {
        Logger::log(LOG_ERROR, "Failed to access method '%s'\n", name);
        return false;
    }
    return true;
}

// The class is promoted to a global reference so that globalCls can outlive the current native
// frame. If the class or its no-argument constructor is missing, globalCls is not written.
bool init(JNIEnv* env, const char* className, jclass& globalCls, jmethodID& constructor)
{
    jclass cls = nullptr;
    if (!init(env, cls, className) || !init(env, cls, constructor, "<init>", "()V"))
    {
        return false;
    }
    globalCls = static_cast<jclass>(env->NewGlobalRef(cls));
    if (globalCls == nullptr)
    {
        Logger::log(LOG_ERROR, "Failed to create reference to class %s\n", className);
        return false;
    }
    return true;
}

jint initJNIUtils(JNIEnv* env)
{
    jclass objectClass = nullptr;
    jclass classClass = nullptr;
    jclass stringClass = nullptr;
    jclass bufferClass = nullptr;
    // The && chain stops at the first failed lookup, so every ID after it stays null.
    const bool found = init(env, objectClass, "java/lang/Object")
        && init(env, objectClass, Object_getClass, "getClass", "()Ljava/lang/Class;")
        && init(env, classClass, "java/lang/Class")
        && init(env, classClass, Class_getComponentType, "getComponentType", "()Ljava/lang/Class;")
        && init(env, classClass, Class_newInstance, "newInstance", "()Ljava/lang/Object;")
        && init(env, stringClass, "java/lang/String")
        && init(env, stringClass, String_getBytes, "getBytes", "()[B")
        && init(env, bufferClass, "java/nio/Buffer")
        && init(env, bufferClass, Buffer_isDirect, "isDirect", "()Z")
        && init(env, bufferClass, Buffer_hasArray, "hasArray", "()Z")
        && init(env, bufferClass, Buffer_array, "array", "()Ljava/lang/Object;");
    // -1 reports failure, and otherwise the JNI version this code asks for.
    return found ? JNI_VERSION_1_4 : -1;
}

void ThrowByName(JNIEnv* env, const char* name, const char* message)
{
    // An exception that is already pending is kept and the new one is dropped, so the first error
    // reaches Java.
    if (env->ExceptionCheck())
    {
        return;
    }
    jclass exceptionClass = env->FindClass(name);
    if (exceptionClass == nullptr)
    {
        // The failed FindClass leaves its own error pending.
        return;
    }
    env->ThrowNew(exceptionClass, message);
    env->DeleteLocalRef(exceptionClass);
}

namespace
{
template <typename JavaArray, typename JavaElement>
bool setElement(JNIEnv* env, JavaArray array, std::size_t index, JavaElement value)
{
    // A null array means the caller wants no output, so this is not an error.
    if (array == nullptr)
    {
        return true;
    }
    // The length is read before the critical access, which admits no other JNI call.
    const jsize length = env->GetArrayLength(array);
    // A jsize length is never negative, so the cast is lossless. For example, index 5 with length
    // 5 throws.
    if (index >= static_cast<std::size_t>(length))
    {
        char message[96];
        std::snprintf(message, sizeof message, "Index %zu out of bounds for length %d", index, static_cast<int>(length));
        ThrowByName(env, "java/lang/ArrayIndexOutOfBoundsException", message);
        return false;
    }
    // The critical pointer may be a copy. A null result returns false without writing.
    auto* elements = static_cast<JavaElement*>(env->GetPrimitiveArrayCritical(array, nullptr));
    if (elements == nullptr)
    {
        return false;
    }
    elements[index] = value;
    // Mode 0 writes a copy back to the array and frees it.
    env->ReleasePrimitiveArrayCritical(array, elements, 0);
    return true;
}

// The byte array of getBytes() is dropped as soon as it is copied, so that converting many
// strings in one native call does not fill its local frame.
class StringBytes
{
public:
    // getBytes may fail and leave bytes_ null with an exception pending, so callers test
    // ExceptionCheck before using length() or copy().
    StringBytes(JNIEnv* env, jstring string)
        : env_(env), bytes_(static_cast<jbyteArray>(env->CallObjectMethod(string, String_getBytes)))
    {
    }
    ~StringBytes()
    {
        if (bytes_ != nullptr)
        {
            env_->DeleteLocalRef(bytes_);
        }
    }
    StringBytes(const StringBytes&) = delete;
    StringBytes& operator=(const StringBytes&) = delete;

    jsize length() const { return env_->GetArrayLength(bytes_); }

    // The bytes and a 0 after them in a new[] array (left zeroed when not filled), or null with
    // an OutOfMemoryError pending.
    char* copy(jsize byteCount, bool fill) const
    {
        // One extra char holds the terminator, so 3 bytes take a 4-char array. Without fill the
        // array stays all zeros.
        char* characters = allocateArray<char>(env_, static_cast<std::size_t>(byteCount) + 1, "Out of memory during string creation");
        if (characters != nullptr && fill)
        {
            env_->GetByteArrayRegion(bytes_, 0, byteCount, reinterpret_cast<jbyte*>(characters));
            characters[byteCount] = '\0';
        }
        return characters;
    }

private:
    JNIEnv* env_;
    jbyteArray bytes_;
};
}

bool set(JNIEnv* env, jintArray array, std::size_t index, jint value)
{
    return setElement(env, array, index, value);
}

bool set(JNIEnv* env, jlongArray array, std::size_t index, jlong value)
{
    return setElement(env, array, index, value);
}

bool set(JNIEnv* env, jfloatArray array, std::size_t index, jfloat value)
{
    return setElement(env, array, index, value);
}

jlong* convertArray(JNIEnv* env, jlongArray array)
{
    if (array == nullptr)
    {
        ThrowByName(env, "java/lang/NullPointerException", "Trying to convert 'null' array");
        return nullptr;
    }
    jlong* values = nullptr;
    return initNative(env, array, values, true) ? values : nullptr;
}

char* convertString(JNIEnv* env, jstring string, int* length)
{
    if (string == nullptr)
    {
        ThrowByName(env, "java/lang/NullPointerException", "Trying to convert 'null' string");
        return nullptr;
    }
    // Two local references are reserved before getBytes creates one.
    if (env->EnsureLocalCapacity(2) < 0)
    {
        ThrowByName(env, "java/lang/OutOfMemoryError", "Out of memory during string reference creation");
        return nullptr;
    }
    const StringBytes bytes(env, string);
    // A pending exception from getBytes makes this return null.
    if (env->ExceptionCheck())
    {
        return nullptr;
    }
    const jsize byteCount = bytes.length();
    // The count excludes the terminating 0.
    if (length != nullptr)
    {
        *length = byteCount;
    }
    return bytes.copy(byteCount, true);
}

bool initNative(JNIEnv* env, jstring& input, char*& output, bool fill)
{
    // A null string frees any earlier copy held in output and counts as success.
    if (input == nullptr)
    {
        delete[] output;
        output = nullptr;
        return true;
    }
    const StringBytes bytes(env, input);
    if (env->ExceptionCheck())
    {
        return false;
    }
    output = bytes.copy(bytes.length(), fill);
    return output != nullptr;
}

// The string and writeBack are ignored, because a native copy never changes the Java string.
bool releaseNative(JNIEnv*, char*& input, jstring&, bool)
{
    delete[] input;
    input = nullptr;
    return true;
}
