#ifndef QUARVELIN_POINTERUTILS_H
#define QUARVELIN_POINTERUTILS_H

#include <jni.h>

#include "JNIUtils.h"

#include <cstddef>
#include <cstdint>

extern jfieldID NativePointerObject_nativePointer;
extern jfieldID NativePointerObject_buffer;
extern jfieldID NativePointerObject_pointers;
extern jfieldID NativePointerObject_byteOffset;

extern jclass Pointer_Class;
extern jmethodID Pointer_Constructor;

// The buffer classes, by which the byte size of a buffer's memory is known.
extern jclass ByteBuffer_Class;
extern jclass CharBuffer_Class;
extern jclass ShortBuffer_Class;
extern jclass IntBuffer_Class;
extern jclass LongBuffer_Class;
extern jclass FloatBuffer_Class;
extern jclass DoubleBuffer_Class;

jint initPointerUtils(JNIEnv* env);

// A handle or an address travels in a Java object's nativePointer as its bits.
template <typename Handle>
Handle nativePointerAs(JNIEnv* env, jobject object)
{
    return reinterpret_cast<Handle>(static_cast<std::intptr_t>(env->GetLongField(object, NativePointerObject_nativePointer)));
}

template <typename Handle>
void storeNativePointer(JNIEnv* env, jobject object, Handle handle)
{
    env->SetLongField(object, NativePointerObject_nativePointer, static_cast<jlong>(reinterpret_cast<std::intptr_t>(handle)));
}

// Visits the first `count` elements of a Java object array in order. Each element is a local
// reference dropped after its visit, so arrays of any length fit in the caller's local frame.
// Gives false when a fetch leaves an exception pending, when an element is null (then with a
// NullPointerException carrying `nullElementMessage`) or when a visit gives false.
template <typename Visit>
bool forEachElement(JNIEnv* env, jobjectArray array, jsize count, const char* nullElementMessage, Visit visit)
{
    for (jsize index = 0; index < count; ++index)
    {
        jobject element = env->GetObjectArrayElement(array, index);
        if (env->ExceptionCheck())
        {
            return false;
        }
        if (element == nullptr)
        {
            ThrowByName(env, "java/lang/NullPointerException", nullElementMessage);
            return false;
        }
        const bool visited = visit(index, element);
        env->DeleteLocalRef(element);
        if (!visited)
        {
            return false;
        }
    }
    return true;
}

enum PointerMemoryKind : int32_t
{
    NativeAddress = 0,
    PointerArray = 1,
    DirectBuffer = 2,
    BufferArray = 3,
    BufferArrayCopy = 4
};

// The host memory of an org.zelk.Pointer while native code uses it. Records of the two buffer-array
// kinds hold the virtual machine's critical access to their array until releasePointerData: in
// between, the caller makes no JNI call.
struct PointerData
{
    static constexpr std::size_t unknownSize = SIZE_MAX;

    jobject javaPointer = nullptr;
    jarray arrayRef = nullptr;
    void* hostStart = nullptr;
    void* hostAddress = nullptr;
    int32_t memoryKind = NativeAddress;
    // PointerArray only: one record per element, null for a null element.
    PointerData** elementData = nullptr;
    // The bytes the caller gave from hostStart on: unknownSize for a raw native address, whose extent
    // nobody knows, 0 when there is no memory.
    std::size_t hostSize = 0;
    // An element of a pointer array, set at release when its entry still holds the start of memory
    // that the release ends: that entry is not written back.
    bool entryDiesWithRelease = false;
};

// Null with a Java exception pending when it fails; what it made is freed then.
PointerData* initPointerData(JNIEnv* env, jobject pointerObject);

// Writes the addresses of a pointer array back into Java, ends critical accesses (a copied array in
// the given mode, its elements in mode 0) and frees the record. An entry that native code left at
// the start of an element's array-backed buffer or nested pointer array is not written back: that
// memory ends here, and the element keeps its fields. False with a Java exception pending leaves the
// record to be released again.
bool releasePointerData(JNIEnv* env, PointerData*& pointerData, int mode);

// How many bytes the caller gave at hostAddress: unknownSize for a raw native address, 0 when
// hostAddress lies outside the memory.
std::size_t bytesAtHostAddress(const PointerData& pointerData);

bool createPointerObject(JNIEnv* env, jobjectArray pointers, int index, void* address);

void setNativePointer(JNIEnv* env, jobject object, jlong value);

#endif
