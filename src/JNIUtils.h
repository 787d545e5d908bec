#ifndef QUARVELIN_JNIUTILS_H
#define QUARVELIN_JNIUTILS_H

#include <jni.h>

#include <cstddef>
#include <new>

// Looked up once at load, read-only afterwards.
extern jmethodID Object_getClass;
extern jmethodID Class_getComponentType;
extern jmethodID Class_newInstance;
extern jmethodID String_getBytes;
extern jmethodID Buffer_isDirect;
extern jmethodID Buffer_hasArray;
extern jmethodID Buffer_array;

// Each lookup stores its result before testing it, so a failed lookup leaves its target null,
// logs one level-1 line and leaves the virtual machine's own error pending.
bool init(JNIEnv* env, jclass& cls, const char* name);
bool init(JNIEnv* env, jclass cls, jfieldID& field, const char* name, const char* signature);
bool init(JNIEnv* env, jclass cls, jmethodID& method, const char* name, const char* signature);
bool init(JNIEnv* env, const char* className, jclass& globalCls, jmethodID& constructor);

jint initJNIUtils(JNIEnv* env);

void ThrowByName(JNIEnv* env, const char* name, const char* message);

// A new[] array of `count` zeroed elements, or null with an OutOfMemoryError carrying
// `failureMessage` pending. Zeroed, so that an array that is never filled holds no stale bytes.
template <typename Element>
Element* allocateArray(JNIEnv* env, std::size_t count, const char* failureMessage)
{
    Element* array = new (std::nothrow) Element[count]();
    if (array == nullptr)
    {
        ThrowByName(env, "java/lang/OutOfMemoryError", failureMessage);
    }
    return array;
}

// One element into a Java array. A null array is left alone (true); an index at or past its
// length throws ArrayIndexOutOfBoundsException (false).
bool set(JNIEnv* env, jintArray array, std::size_t index, jint value);
bool set(JNIEnv* env, jlongArray array, std::size_t index, jlong value);
bool set(JNIEnv* env, jfloatArray array, std::size_t index, jfloat value);

// A new[] copy of a Java long array; null with an exception pending (also for a null array).
jlong* convertArray(JNIEnv* env, jlongArray array);

// A new[] zero-terminated copy of the string's getBytes() (the platform's default encoding);
// `length`, when given, receives the byte count before the 0. Null with an exception pending
// (also for a null string).
char* convertString(JNIEnv* env, jstring string, int* length);

// A null string frees the copy that `output` holds; otherwise `output` receives a new copy
// (unfilled, zeroed, when `fill` is clear) and an earlier copy in it stays the caller's.
bool initNative(JNIEnv* env, jstring& input, char*& output, bool fill);
// Frees the copy; nothing goes back to Java.
bool releaseNative(JNIEnv* env, char*& input, jstring& output, bool writeBack);

#endif
