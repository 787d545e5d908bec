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
QUARVELIN_ALWAYS_INLINE Handle handleOf(JNIEnv* env, jobject object)
{
    const jlong value = env->GetLongField(object, NativePointerObject_nativePointer);
    return reinterpret_cast<Handle>(static_cast<intptr_t>(value));
}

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
        output = handleOf<Handle>(env, input);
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
        *output = handleOf<Handle>(env, input);
    }
    return true;
}

template <typename Handle>
QUARVELIN_ALWAYS_INLINE bool releaseNativeGenericNativePointerObjectPointer(JNIEnv* env, Handle*& input,
                                                                             jobject& output, bool writeBack)
{
    if (writeBack && input != nullptr && output != nullptr)
    {
        const jlong value = static_cast<jlong>(reinterpret_cast<intptr_t>(*input));
        env->SetLongField(output, NativePointerObject_nativePointer, value);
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

#endif
