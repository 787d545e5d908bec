#include "ConversionsCL.h"

#include "JNIUtils.h"
#include "PointerUtils.h"

#include <cstdint>
#include <new>

namespace
{
template <typename Handle>
Handle handleOf(JNIEnv* env, jobject object)
{
    return reinterpret_cast<Handle>(static_cast<intptr_t>(env->GetLongField(object, NativePointerObject_nativePointer)));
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

bool holdsComplexScalar(JNIEnv* env, jarray array)
{
    if (env->GetArrayLength(array) < 2)
    {
        ThrowByName(env, "java/lang/ArrayIndexOutOfBoundsException", "Array length must be at least 2");
        return false;
    }
    return true;
}

template <typename JavaArray, typename Complex>
bool initNativeComplex(JNIEnv* env, JavaArray input, Complex& output, bool fill)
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
bool releaseNativeComplex(JNIEnv* env, Complex& input, JavaArray output, bool writeBack)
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
}

template <typename Handle>
bool initNativeGenericNativePointerObject(JNIEnv* env, jobject& input, Handle& output, bool fill)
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
bool initNativeGenericNativePointerObjectPointer(JNIEnv* env, jobject& input, Handle*& output, bool fill)
{
    if (input == nullptr)
    {
        output = nullptr;
        return true;
    }
    output = new (std::nothrow) Handle(nullptr);
    if (output == nullptr)
    {
        ThrowByName(env, "java/lang/OutOfMemoryError", "Out of memory during holder creation");
        return false;
    }
    if (fill)
    {
        *output = handleOf<Handle>(env, input);
    }
    return true;
}

template <typename Handle>
bool releaseNativeGenericNativePointerObjectPointer(JNIEnv* env, Handle*& input, jobject& output, bool writeBack)
{
    if (writeBack && input != nullptr && output != nullptr)
    {
        env->SetLongField(output, NativePointerObject_nativePointer, static_cast<jlong>(reinterpret_cast<intptr_t>(*input)));
    }
    delete input;
    input = nullptr;
    return true;
}

bool initNative(JNIEnv* env, jobject& input, cl_mem& output, bool fill)
{
    return initNativeGenericNativePointerObject(env, input, output, fill);
}

bool initNative(JNIEnv* env, jobject& input, cl_device_id& output, bool fill)
{
    return initNativeGenericNativePointerObject(env, input, output, fill);
}

bool initNative(JNIEnv* env, jobject& input, cl_command_queue*& output, bool fill)
{
    return initNativeGenericNativePointerObjectPointer(env, input, output, fill);
}

bool releaseNative(JNIEnv* env, cl_command_queue*& input, jobject& output, bool writeBack)
{
    return releaseNativeGenericNativePointerObjectPointer(env, input, output, writeBack);
}

bool initNative(JNIEnv* env, jobject& input, cl_event*& output, bool fill)
{
    return initNativeGenericNativePointerObjectPointer(env, input, output, fill);
}

bool releaseNative(JNIEnv* env, cl_event*& input, jobject& output, bool writeBack)
{
    return releaseNativeGenericNativePointerObjectPointer(env, input, output, writeBack);
}

bool initNative(JNIEnv* env, jfloatArray input, cl_float2& output, bool fill)
{
    return initNativeComplex(env, input, output, fill);
}

bool releaseNative(JNIEnv* env, cl_float2& input, jfloatArray output, bool writeBack)
{
    return releaseNativeComplex(env, input, output, writeBack);
}

bool initNative(JNIEnv* env, jdoubleArray input, cl_double2& output, bool fill)
{
    return initNativeComplex(env, input, output, fill);
}

bool releaseNative(JNIEnv* env, cl_double2& input, jdoubleArray output, bool writeBack)
{
    return releaseNativeComplex(env, input, output, writeBack);
}
