#include "PointerUtils.h"

#include "JNIUtils.h"

jfieldID NativePointerObject_nativePointer = nullptr;
jfieldID NativePointerObject_buffer = nullptr;
jfieldID NativePointerObject_pointers = nullptr;
jfieldID NativePointerObject_byteOffset = nullptr;

jclass Pointer_Class = nullptr;
jmethodID Pointer_Constructor = nullptr;

jint initPointerUtils(JNIEnv* env)
{
    jclass nativePointerObject = nullptr;
    const bool found = init(env, nativePointerObject, "org/zelk/NativePointerObject")
        && init(env, nativePointerObject, NativePointerObject_nativePointer, "nativePointer", "J")
        && init(env, "org/zelk/Pointer", Pointer_Class, Pointer_Constructor)
        && init(env, nativePointerObject, NativePointerObject_buffer, "buffer", "Ljava/nio/Buffer;")
        && init(env, nativePointerObject, NativePointerObject_pointers, "pointers", "[Lorg/zelk/NativePointerObject;")
        && init(env, nativePointerObject, NativePointerObject_byteOffset, "byteOffset", "J");
    return found ? JNI_VERSION_1_4 : -1;
}
