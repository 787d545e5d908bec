#ifndef QUARVELIN_CONVERSIONSCL_H
#define QUARVELIN_CONVERSIONSCL_H

#include <jni.h>

#include <cstdint>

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
