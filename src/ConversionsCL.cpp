/*
 * Converts between Java arrays and objects and the native OpenCL handles and primitive arrays that
 * routine calls take. initNative builds the native side before a call, and releaseNative writes
 * results back and frees afterwards. Handle objects are read and written through the native
 * pointer stored in each Java object. Handle arrays are filled element by element, and primitive
 * arrays are copied byte for byte under critical access. Arrays come from allocateArray and are
 * freed by freeArray, which also nulls the pointer, so a release after a failed or empty init
 * frees nothing twice. Each failure path frees what its function had allocated before returning
 * false.
 */
#include "ConversionsCL.h"

#include "CLJNIUtils.h"
#include "JNIUtils.h"
#include "PointerUtils.h"

#include <cstdint>
#include <cstring>
#include <new>

// Kept out of line so the inline conversions in the header carry only a call on their failure
// path; returning false lets a caller write return holderAllocationFailed(env).
bool holderAllocationFailed(JNIEnv* env)
{
    ThrowByName(env, "java/lang/OutOfMemoryError", "Out of memory during holder creation");
    return false;
}

// Same shape for holdsComplexScalar, which chains this after its length check with ||, so a
// too-short array yields false with the exception thrown.
bool complexScalarArrayTooShort(JNIEnv* env)
{
    ThrowByName(env, "java/lang/ArrayIndexOutOfBoundsException", "Array length must be at least 2");
    return false;
}

namespace
{
// Nulling the pointer after delete[] makes a second freeArray on the same variable harmless, which
// the release functions rely on when init already freed on failure.
template <typename Element>
void freeArray(Element*& array)
{
    delete[] array;
    array = nullptr;
}
}

template <typename Handle>
bool releaseNativeGenericNativePointerObject(JNIEnv* env, Handle& input, jobject& output, bool writeBack)
{
    // Only a non-null handle is stored, and only into an existing Java object; with writeBack
    // clear the Java object is left untouched.
    if (writeBack && input != nullptr && output != nullptr)
    {
        storeNativePointer(env, output, input);
    }
    // The handle keeps its OpenCL reference: it is neither taken nor given back here.
    input = nullptr;
    // Nothing here can fail, so this never throws.
    return true;
}

// Wraps a native handle in a new Java object of the given class; a null handle gives null with no
// exception, and a failed construction gives null with the JNI exception left pending.
template <typename Handle>
jobject create(JNIEnv* env, Handle& handle, jclass cls, jmethodID constructor)
{
    if (handle == nullptr)
    {
        return nullptr;
    }
    jobject object = env->NewObject(cls, constructor);
    if (object == nullptr || env->ExceptionCheck())
    {
        return nullptr;
    }
    storeNativePointer(env, object, handle);
    return object;
}

template <typename Handle>
bool initNativeGenericNativePointerObjectArray(JNIEnv* env, jobjectArray input, Handle*& output, bool fill)
{
    if (input == nullptr)
    {
        output = nullptr;
        return true;
    }
    const jsize length = env->GetArrayLength(input);
    // One native slot per Java element; with fill clear the slots are left unset, for calls that
    // only produce handles to write back.
    output = allocateArray<Handle>(env, static_cast<std::size_t>(length), "Out of memory during array creation");
    if (output == nullptr)
    {
        return false;
    }
    if (!fill)
    {
        return true;
    }
    // Each element's stored native pointer becomes the handle at the same index.
    const bool filled = forEachElement(env, input, length, "Array contains 'null' elements", [&](jsize index, jobject element) {
        output[index] = nativePointerAs<Handle>(env, element);
        return true;
    });
    // On a failed walk the partly filled array is freed and output left null, so the caller's
    // later release finds nothing to free.
    if (!filled)
    {
        freeArray(output);
    }
    return filled;
}

template <typename Handle>
bool releaseNativeGenericNativePointerObjectArray(JNIEnv* env, Handle*& input, jobjectArray output, bool writeBack)
{
    // A null native array means init saw a null Java array, so there is nothing to free or write.
    if (input == nullptr)
    {
        return true;
    }
    // The native array is freed before throwing so it does not leak.
    if (output == nullptr)
    {
        freeArray(input);
        ThrowByName(env, "java/lang/NullPointerException", "Trying to write to 'null' array");
        return false;
    }
    if (writeBack)
    {
        // The walk is bounded by this Java array's length, not by what init allocated, so it must
        // be the same array that was given to initNative.
        const bool written = forEachElement(env, output, env->GetArrayLength(output), "Array contains 'null' elements",
            [&](jsize index, jobject element) {
                storeNativePointer(env, element, input[index]);
                return true;
            });
        if (!written)
        {
            freeArray(input);
            return false;
        }
    }
    freeArray(input);
    return true;
}

// Java and native elements have the same size, so one byte copy serves the signed and the
// unsigned forms alike. No other JNI call is made while the critical access is held.
template <typename JavaArray, typename JavaElement, typename NativeElement>
bool initNativeGenericFixedSize(JNIEnv* env, JavaArray input, NativeElement*& output, bool fill)
{
    static_assert(sizeof(JavaElement) == sizeof(NativeElement), "a copy keeps every element's bytes");
    if (input == nullptr)
    {
        output = nullptr;
        return true;
    }
    const jsize length = env->GetArrayLength(input);
    output = allocateArray<NativeElement>(env, static_cast<std::size_t>(length), "Out of memory during array creation");
    if (output == nullptr)
    {
        return false;
    }
    if (!fill)
    {
        return true;
    }
    void* elements = env->GetPrimitiveArrayCritical(input, nullptr);
    if (elements == nullptr)
    {
        freeArray(output);
        return false;
    }
    // For a jintArray of 5 elements, 5 times sizeof(int) = 4 gives 20 bytes; read into unsigned
    // int, a Java -1 arrives as 4294967295.
    std::memcpy(output, elements, static_cast<std::size_t>(length) * sizeof(NativeElement));
    // JNI_ABORT gives the access back without copying anything into the Java array, which was only
    // read.
    env->ReleasePrimitiveArrayCritical(input, elements, JNI_ABORT);
    return true;
}

template <typename JavaElement, typename JavaArray, typename NativeElement>
bool releaseNativeGenericFixedSize(JNIEnv* env, NativeElement*& input, JavaArray output, bool writeBack)
{
    static_assert(sizeof(JavaElement) == sizeof(NativeElement), "a copy keeps every element's bytes");
    // A null native array has nothing to give back; copying from it would read through null.
    if (output == nullptr || !writeBack || input == nullptr)
    {
        freeArray(input);
        return true;
    }
    // The count comes from the Java array: a 3-element jdoubleArray copies back 3 times 8 = 24
    // bytes.
    const jsize length = env->GetArrayLength(output);
    void* elements = env->GetPrimitiveArrayCritical(output, nullptr);
    if (elements == nullptr)
    {
        freeArray(input);
        return false;
    }
    std::memcpy(elements, input, static_cast<std::size_t>(length) * sizeof(NativeElement));
    // Mode 0 copies the bytes into the Java array if the VM handed out a copy, then frees that
    // copy.
    env->ReleasePrimitiveArrayCritical(output, elements, 0);
    freeArray(input);
    return true;
}

// These non-template overloads only pick the template for each handle or element type, so callers
// resolve the right conversion by argument types alone.
bool initNative(JNIEnv* env, jobject& input, cl_context& output, bool fill)
{
    return initNativeGenericNativePointerObject(env, input, output, fill);
}

bool releaseNative(JNIEnv* env, cl_mem& input, jobject& output, bool writeBack)
{
    return releaseNativeGenericNativePointerObject(env, input, output, writeBack);
}

bool initNative(JNIEnv* env, jobject& input, cl_event& output, bool fill)
{
    return initNativeGenericNativePointerObject(env, input, output, fill);
}

bool releaseNative(JNIEnv* env, cl_event& input, jobject& output, bool writeBack)
{
    return releaseNativeGenericNativePointerObject(env, input, output, writeBack);
}

bool initNative(JNIEnv* env, jobject& input, cl_command_queue& output, bool fill)
{
    return initNativeGenericNativePointerObject(env, input, output, fill);
}

bool releaseNative(JNIEnv* env, cl_command_queue& input, jobject& output, bool writeBack)
{
    return releaseNativeGenericNativePointerObject(env, input, output, writeBack);
}

jobject create(JNIEnv* env, cl_mem& handle)
{
    return create(env, handle, cl_mem_Class, cl_mem_Constructor);
}

// A jobjectArray selects the per-element array form; a plain jobject with the same handle pointer
// type selects the one-slot holder defined in the header.
bool initNative(JNIEnv* env, jobjectArray& input, cl_command_queue*& output, bool fill)
{
    return initNativeGenericNativePointerObjectArray(env, input, output, fill);
}

bool releaseNative(JNIEnv* env, cl_command_queue*& input, jobjectArray& output, bool writeBack)
{
    return releaseNativeGenericNativePointerObjectArray(env, input, output, writeBack);
}

bool initNative(JNIEnv* env, jobjectArray& input, cl_event*& output, bool fill)
{
    return initNativeGenericNativePointerObjectArray(env, input, output, fill);
}

bool releaseNative(JNIEnv* env, cl_event*& input, jobjectArray& output, bool writeBack)
{
    return releaseNativeGenericNativePointerObjectArray(env, input, output, writeBack);
}

// The byte forms share jbyte's path; as unsigned char a Java byte -1 reads as 255, and 255 copies
// back as -1.
bool initNative(JNIEnv* env, jbyteArray input, signed char*& output, bool fill)
{
    return initNativeGenericFixedSize<jbyteArray, jbyte>(env, input, output, fill);
}

bool releaseNative(JNIEnv* env, signed char*& input, jbyteArray output, bool writeBack)
{
    return releaseNativeGenericFixedSize<jbyte>(env, input, output, writeBack);
}

bool initNative(JNIEnv* env, jbyteArray input, unsigned char*& output, bool fill)
{
    return initNativeGenericFixedSize<jbyteArray, jbyte>(env, input, output, fill);
}

bool releaseNative(JNIEnv* env, unsigned char*& input, jbyteArray output, bool writeBack)
{
    return releaseNativeGenericFixedSize<jbyte>(env, input, output, writeBack);
}

bool initNative(JNIEnv* env, jshortArray input, short*& output, bool fill)
{
    return initNativeGenericFixedSize<jshortArray, jshort>(env, input, output, fill);
}

bool releaseNative(JNIEnv* env, short*& input, jshortArray output, bool writeBack)
{
    return releaseNativeGenericFixedSize<jshort>(env, input, output, writeBack);
}

bool initNative(JNIEnv* env, jshortArray input, unsigned short*& output, bool fill)
{
    return initNativeGenericFixedSize<jshortArray, jshort>(env, input, output, fill);
}

bool releaseNative(JNIEnv* env, unsigned short*& input, jshortArray output, bool writeBack)
{
    return releaseNativeGenericFixedSize<jshort>(env, input, output, writeBack);
}

bool initNative(JNIEnv* env, jintArray input, int*& output, bool fill)
{
    return initNativeGenericFixedSize<jintArray, jint>(env, input, output, fill);
}

bool releaseNative(JNIEnv* env, int*& input, jintArray output, bool writeBack)
{
    return releaseNativeGenericFixedSize<jint>(env, input, output, writeBack);
}

bool initNative(JNIEnv* env, jintArray input, unsigned int*& output, bool fill)
{
    return initNativeGenericFixedSize<jintArray, jint>(env, input, output, fill);
}

bool releaseNative(JNIEnv* env, unsigned int*& input, jintArray output, bool writeBack)
{
    return releaseNativeGenericFixedSize<jint>(env, input, output, writeBack);
}

bool initNative(JNIEnv* env, jlongArray input, jlong*& output, bool fill)
{
    return initNativeGenericFixedSize<jlongArray, jlong>(env, input, output, fill);
}

bool releaseNative(JNIEnv* env, jlong*& input, jlongArray output, bool writeBack)
{
    return releaseNativeGenericFixedSize<jlong>(env, input, output, writeBack);
}

// std::uint64_t shares jlong's bytes: a Java long -1 arrives as 18446744073709551615.
bool initNative(JNIEnv* env, jlongArray input, std::uint64_t*& output, bool fill)
{
    return initNativeGenericFixedSize<jlongArray, jlong>(env, input, output, fill);
}

bool releaseNative(JNIEnv* env, std::uint64_t*& input, jlongArray output, bool writeBack)
{
    return releaseNativeGenericFixedSize<jlong>(env, input, output, writeBack);
}

bool initNative(JNIEnv* env, jfloatArray input, float*& output, bool fill)
{
    return initNativeGenericFixedSize<jfloatArray, jfloat>(env, input, output, fill);
}

bool releaseNative(JNIEnv* env, float*& input, jfloatArray output, bool writeBack)
{
    return releaseNativeGenericFixedSize<jfloat>(env, input, output, writeBack);
}

bool initNative(JNIEnv* env, jdoubleArray input, double*& output, bool fill)
{
    return initNativeGenericFixedSize<jdoubleArray, jdouble>(env, input, output, fill);
}

bool releaseNative(JNIEnv* env, double*& input, jdoubleArray output, bool writeBack)
{
    return releaseNativeGenericFixedSize<jdouble>(env, input, output, writeBack);
}
