/*
 * Builds Java primitive arrays from vectors and reads them back by passing each array type's
 * JNIEnv member functions as template arguments. PrimitiveArrayAccess calls them through env->*,
 * each PrimitiveArray specialization binds one Java array type to its New, Get and Set region
 * functions, and the two free functions pick the specialization from the array type.
 */
#ifndef QUARVELIN_TEST_PRIMITIVE_ARRAYS_H
#define QUARVELIN_TEST_PRIMITIVE_ARRAYS_H

// Java primitive arrays made from and read into std::vector, one template for every element type.

#include <jni.h>

#include <vector>

// Declared only, so an array type without a specialization below fails to compile.
template <typename JavaArray>
struct PrimitiveArray;

template <typename JavaArray, typename JavaElement, JavaArray (JNIEnv::*newArray)(jsize),
          void (JNIEnv::*getRegion)(JavaArray, jsize, jsize, JavaElement*),
          void (JNIEnv::*setRegion)(JavaArray, jsize, jsize, const JavaElement*)>
struct PrimitiveArrayAccess
{
    using Element = JavaElement;

    static JavaArray make(JNIEnv* env, const std::vector<Element>& values)
    {
        // jsize is the int type JNI uses for array lengths.
        const auto length = static_cast<jsize>(values.size());
        // The new array is a local reference of the caller's current local frame.
        JavaArray array = (env->*newArray)(length);
        (env->*setRegion)(array, 0, length, values.data());
        return array;
    }

    // The length comes from the Java array; an empty array gives an empty vector and a region call
    // that copies nothing.
    static std::vector<Element> elements(JNIEnv* env, JavaArray array)
    {
        std::vector<Element> values(static_cast<size_t>(env->GetArrayLength(array)));
        (env->*getRegion)(array, 0, static_cast<jsize>(values.size()), values.data());
        return values;
    }
};

template <>
struct PrimitiveArray<jbyteArray> : PrimitiveArrayAccess<jbyteArray, jbyte, &JNIEnv::NewByteArray, &JNIEnv::GetByteArrayRegion,
                                                         &JNIEnv::SetByteArrayRegion>
{
};
template <>
struct PrimitiveArray<jshortArray> : PrimitiveArrayAccess<jshortArray, jshort, &JNIEnv::NewShortArray,
                                                          &JNIEnv::GetShortArrayRegion, &JNIEnv::SetShortArrayRegion>
{
};
template <>
struct PrimitiveArray<jintArray>
    : PrimitiveArrayAccess<jintArray, jint, &JNIEnv::NewIntArray, &JNIEnv::GetIntArrayRegion, &JNIEnv::SetIntArrayRegion>
{
};
template <>
struct PrimitiveArray<jlongArray>
    : PrimitiveArrayAccess<jlongArray, jlong, &JNIEnv::NewLongArray, &JNIEnv::GetLongArrayRegion, &JNIEnv::SetLongArrayRegion>
{
};
template <>
struct PrimitiveArray<jfloatArray> : PrimitiveArrayAccess<jfloatArray, jfloat, &JNIEnv::NewFloatArray,
                                                          &JNIEnv::GetFloatArrayRegion, &JNIEnv::SetFloatArrayRegion>
{
};
template <>
struct PrimitiveArray<jdoubleArray> : PrimitiveArrayAccess<jdoubleArray, jdouble, &JNIEnv::NewDoubleArray,
                                                           &JNIEnv::GetDoubleArrayRegion, &JNIEnv::SetDoubleArrayRegion>
{
};

// JavaArray must be named at the call, as in newPrimitiveArray<jfloatArray>(env, {1.0f, 2.0f}),
// because it appears only inside the element type.
template <typename JavaArray>
JavaArray newPrimitiveArray(JNIEnv* env, const std::vector<typename PrimitiveArray<JavaArray>::Element>& values)
{
    return PrimitiveArray<JavaArray>::make(env, values);
}

// Here JavaArray is deduced from the array argument.
template <typename JavaArray>
std::vector<typename PrimitiveArray<JavaArray>::Element> primitiveArrayElements(JNIEnv* env, JavaArray array)
{
    return PrimitiveArray<JavaArray>::elements(env, array);
}

#endif
