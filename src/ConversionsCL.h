#ifndef QUARVELIN_CONVERSIONSCL_H
#define QUARVELIN_CONVERSIONSCL_H

#include <jni.h>

#include <cstdint>
#include <new>

#include "OpenCL.h"
#include "PointerUtils.h"

// Every conversion returns true to go on, or false with a Java exception pending.
// initNative(env, java, native, fill): with fill clear the Java content is not read.
// releaseNative(env, native, java, writeBack): frees what initNative allocated.
//
// These run on every routine call: they are defined here and forced inline, so that each entry point
// gets them inline whatever budget the inliner has left after the other entry points of its file.
// Only their failure paths are out of line.
#if defined(__GNUC__)
#define QUARVELIN_ALWAYS_INLINE [[gnu::always_inline]] inline
#elif defined(_MSC_VER)
#define QUARVELIN_ALWAYS_INLINE __forceinline
#else
#define QUARVELIN_ALWAYS_INLINE inline
#endif

// The failures, out of line: each throws its exception and returns false.
bool holderAllocationFailed(JNIEnv* env);
bool complexScalarArrayTooShort(JNIEnv* env);

template <typename Handle>
QUARVELIN_ALWAYS_INLINE bool initNativeGenericNativePointerObject(JNIEnv* env, jobject& input, Handle& output,
                                                                   bool fill)
{
    if (input == nullptr)
    {
        output = nullptr;
        return true;
    }
    if (fill)
    {
        output = nativePointerAs<Handle>(env, input);
    }
    return true;
}

template <typename Handle>
QUARVELIN_ALWAYS_INLINE bool initNativeGenericNativePointerObjectPointer(JNIEnv* env, jobject& input, Handle*& output,
                                                                          bool fill)
{
    if (input == nullptr)
    {
        output = nullptr;
        return true;
    }
    // The throwing new, caught: the nothrow form would add a call to every holder.
    try
    {
        output = new Handle(nullptr);
    }
    catch (const std::bad_alloc&)
    {
        return holderAllocationFailed(env);
    }
    if (fill)
    {
        *output = nativePointerAs<Handle>(env, input);
    }
    return true;
}

template <typename Handle>
QUARVELIN_ALWAYS_INLINE bool releaseNativeGenericNativePointerObjectPointer(JNIEnv* env, Handle*& input,
                                                                             jobject& output, bool writeBack)
{
    if (writeBack && input != nullptr && output != nullptr)
    {
        storeNativePointer(env, output, *input);
    }
    delete input;
    input = nullptr;
    return true;
}

QUARVELIN_ALWAYS_INLINE bool initNative(JNIEnv* env, jobject& input, cl_mem& output, bool fill)
{
    return initNativeGenericNativePointerObject(env, input, output, fill);
}

QUARVELIN_ALWAYS_INLINE bool initNative(JNIEnv* env, jobject& input, cl_device_id& output, bool fill)
{
    return initNativeGenericNativePointerObject(env, input, output, fill);
}

QUARVELIN_ALWAYS_INLINE bool initNative(JNIEnv* env, jobject& input, cl_command_queue*& output, bool fill)
{
    return initNativeGenericNativePointerObjectPointer(env, input, output, fill);
}

QUARVELIN_ALWAYS_INLINE bool releaseNative(JNIEnv* env, cl_command_queue*& input, jobject& output, bool writeBack)
{
    return releaseNativeGenericNativePointerObjectPointer(env, input, output, writeBack);
}

QUARVELIN_ALWAYS_INLINE bool initNative(JNIEnv* env, jobject& input, cl_event*& output, bool fill)
{
    return initNativeGenericNativePointerObjectPointer(env, input, output, fill);
}

QUARVELIN_ALWAYS_INLINE bool releaseNative(JNIEnv* env, cl_event*& input, jobject& output, bool writeBack)
{
    return releaseNativeGenericNativePointerObjectPointer(env, input, output, writeBack);
}

// The four region accessors differ only in element type; one table of them serves both precisions.
template <typename JavaArray>
struct ComplexArray;

template <>
struct ComplexArray<jfloatArray>
{
    using Element = jfloat;
    static constexpr auto get = &JNIEnv::GetFloatArrayRegion;
    static constexpr auto set = &JNIEnv::SetFloatArrayRegion;
};

template <>
struct ComplexArray<jdoubleArray>
{
    using Element = jdouble;
    static constexpr auto get = &JNIEnv::GetDoubleArrayRegion;
    static constexpr auto set = &JNIEnv::SetDoubleArrayRegion;
};

QUARVELIN_ALWAYS_INLINE bool holdsComplexScalar(JNIEnv* env, jarray array)
{
    return env->GetArrayLength(array) >= 2 || complexScalarArrayTooShort(env);
}

template <typename JavaArray, typename Complex>
QUARVELIN_ALWAYS_INLINE bool initNativeComplex(JNIEnv* env, JavaArray input, Complex& output, bool fill)
{
    if (!fill)
    {
        return true;
    }
    if (!holdsComplexScalar(env, input))
    {
        return false;
    }
    typename ComplexArray<JavaArray>::Element parts[2];
    (env->*ComplexArray<JavaArray>::get)(input, 0, 2, parts);
    output.s[0] = parts[0];
    output.s[1] = parts[1];
    return true;
}

template <typename Complex, typename JavaArray>
QUARVELIN_ALWAYS_INLINE bool releaseNativeComplex(JNIEnv* env, Complex& input, JavaArray output,
                                                   bool writeBack)
{
    if (!writeBack)
    {
        return true;
    }
    if (!holdsComplexScalar(env, output))
    {
        return false;
    }
    const typename ComplexArray<JavaArray>::Element parts[2] = {input.s[0], input.s[1]};
    (env->*ComplexArray<JavaArray>::set)(output, 0, 2, parts);
    return true;
}

QUARVELIN_ALWAYS_INLINE bool initNative(JNIEnv* env, jfloatArray input, cl_float2& output, bool fill)
{
    return initNativeComplex(env, input, output, fill);
}

QUARVELIN_ALWAYS_INLINE bool releaseNative(JNIEnv* env, cl_float2& input, jfloatArray output, bool writeBack)
{
    return releaseNativeComplex(env, input, output, writeBack);
}

QUARVELIN_ALWAYS_INLINE bool initNative(JNIEnv* env, jdoubleArray input, cl_double2& output, bool fill)
{
    return initNativeComplex(env, input, output, fill);
}

QUARVELIN_ALWAYS_INLINE bool releaseNative(JNIEnv* env, cl_double2& input, jdoubleArray output, bool writeBack)
{
    return releaseNativeComplex(env, input, output, writeBack);
}

// Single handles: the read never fails; the write-back stores a non-null handle only, and always
// leaves the native handle null.
bool initNative(JNIEnv* env, jobject& input, cl_context& output, bool fill);
bool releaseNative(JNIEnv* env, cl_mem& input, jobject& output, bool writeBack);
bool initNative(JNIEnv* env, jobject& input, cl_event& output, bool fill);
bool releaseNative(JNIEnv* env, cl_event& input, jobject& output, bool writeBack);
bool initNative(JNIEnv* env, jobject& input, cl_command_queue& output, bool fill);
bool releaseNative(JNIEnv* env, cl_command_queue& input, jobject& output, bool writeBack);

// A new org.zelk.cl_mem around the handle; null for a null handle.
jobject create(JNIEnv* env, cl_mem& handle);

// Handle arrays, one entry per element of a Java object array (a jobject selects the one-slot
// holder above instead). The write-back walks the Java array it is given, so pass the same one.
bool initNative(JNIEnv* env, jobjectArray& input, cl_command_queue*& output, bool fill);
bool releaseNative(JNIEnv* env, cl_command_queue*& input, jobjectArray& output, bool writeBack);
bool initNative(JNIEnv* env, jobjectArray& input, cl_event*& output, bool fill);
bool releaseNative(JNIEnv* env, cl_event*& input, jobjectArray& output, bool writeBack);

// Primitive arrays copied into new[] arrays of the same element size; the unsigned forms keep the
// bit pattern. The copy-back copies as many elements as the Java array has, so pass the same one.
bool initNative(JNIEnv* env, jbyteArray input, signed char*& output, bool fill);
bool releaseNative(JNIEnv* env, signed char*& input, jbyteArray output, bool writeBack);
bool initNative(JNIEnv* env, jbyteArray input, unsigned char*& output, bool fill);
bool releaseNative(JNIEnv* env, unsigned char*& input, jbyteArray output, bool writeBack);
bool initNative(JNIEnv* env, jshortArray input, short*& output, bool fill);
bool releaseNative(JNIEnv* env, short*& input, jshortArray output, bool writeBack);
bool initNative(JNIEnv* env, jshortArray input, unsigned short*& output, bool fill);
bool releaseNative(JNIEnv* env, unsigned short*& input, jshortArray output, bool writeBack);
bool initNative(JNIEnv* env, jintArray input, int*& output, bool fill);
bool releaseNative(JNIEnv* env, int*& input, jintArray output, bool writeBack);
bool initNative(JNIEnv* env, jintArray input, unsigned int*& output, bool fill);
bool releaseNative(JNIEnv* env, unsigned int*& input, jintArray output, bool writeBack);
bool initNative(JNIEnv* env, jlongArray input, jlong*& output, bool fill);
bool releaseNative(JNIEnv* env, jlong*& input, jlongArray output, bool writeBack);
bool initNative(JNIEnv* env, jlongArray input, std::uint64_t*& output, bool fill);
bool releaseNative(JNIEnv* env, std::uint64_t*& input, jlongArray output, bool writeBack);
bool initNative(JNIEnv* env, jfloatArray input, float*& output, bool fill);
bool releaseNative(JNIEnv* env, float*& input, jfloatArray output, bool writeBack);
bool initNative(JNIEnv* env, jdoubleArray input, double*& output, bool fill);
bool releaseNative(JNIEnv* env, double*& input, jdoubleArray output, bool writeBack);

#endif
