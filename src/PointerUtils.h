#ifndef QUARVELIN_POINTERUTILS_H
#define QUARVELIN_POINTERUTILS_H

#include <jni.h>

extern jfieldID NativePointerObject_nativePointer;
extern jfieldID NativePointerObject_buffer;
extern jfieldID NativePointerObject_pointers;
extern jfieldID NativePointerObject_byteOffset;

extern jclass Pointer_Class;
extern jmethodID Pointer_Constructor;

jint initPointerUtils(JNIEnv* env);

#endif
