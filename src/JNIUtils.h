#ifndef QUARVELIN_JNIUTILS_H
#define QUARVELIN_JNIUTILS_H

#include <jni.h>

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

#endif
