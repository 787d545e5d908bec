#ifndef QUARVELIN_CONVERSIONSCL_H
#define QUARVELIN_CONVERSIONSCL_H

#include <jni.h>

#include "OpenCL.h"

// Every conversion returns true to go on, or false with a Java exception pending.
// initNative(env, java, native, fill): with fill clear the Java content is not read.
// releaseNative(env, native, java, writeBack): frees what initNative allocated.

bool initNative(JNIEnv* env, jobject& input, cl_mem& output, bool fill);
bool initNative(JNIEnv* env, jobject& input, cl_device_id& output, bool fill);

bool initNative(JNIEnv* env, jobject& input, cl_command_queue*& output, bool fill);
bool releaseNative(JNIEnv* env, cl_command_queue*& input, jobject& output, bool writeBack);
bool initNative(JNIEnv* env, jobject& input, cl_event*& output, bool fill);
bool releaseNative(JNIEnv* env, cl_event*& input, jobject& output, bool writeBack);

bool initNative(JNIEnv* env, jfloatArray input, cl_float2& output, bool fill);
bool releaseNative(JNIEnv* env, cl_float2& input, jfloatArray output, bool writeBack);
bool initNative(JNIEnv* env, jdoubleArray input, cl_double2& output, bool fill);
bool releaseNative(JNIEnv* env, cl_double2& input, jdoubleArray output, bool writeBack);

#endif
