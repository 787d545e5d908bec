#ifndef QUARVELIN_CLJNIUTILS_H
#define QUARVELIN_CLJNIUTILS_H

#include <jni.h>

#include <map>

#include "OpenCL.h"

// The property types of OpenCL 2.0, which the 1.2 headers that the library compiles against lack.
#ifndef CL_VERSION_2_0
typedef cl_bitfield cl_queue_properties;
typedef intptr_t cl_pipe_properties;
typedef cl_bitfield cl_sampler_properties;
#endif

extern jfieldID cl_image_format_image_channel_order;
extern jfieldID cl_image_format_image_channel_data_type;
extern jfieldID cl_buffer_region_origin;
extern jfieldID cl_buffer_region_size;
extern jfieldID cl_image_desc_image_type;
extern jfieldID cl_image_desc_image_width;
extern jfieldID cl_image_desc_image_height;
extern jfieldID cl_image_desc_image_depth;
extern jfieldID cl_image_desc_image_array_size;
extern jfieldID cl_image_desc_image_row_pitch;
extern jfieldID cl_image_desc_image_slice_pitch;
extern jfieldID cl_image_desc_num_mip_levels;
extern jfieldID cl_image_desc_num_samples;
extern jfieldID cl_image_desc_buffer;

extern jclass cl_platform_id_Class;
extern jmethodID cl_platform_id_Constructor;
extern jclass cl_device_id_Class;
extern jmethodID cl_device_id_Constructor;
extern jclass cl_context_Class;
extern jmethodID cl_context_Constructor;
extern jclass cl_command_queue_Class;
extern jmethodID cl_command_queue_Constructor;
extern jclass cl_mem_Class;
extern jmethodID cl_mem_Constructor;
extern jclass cl_image_format_Class;
extern jmethodID cl_image_format_Constructor;
extern jclass cl_sampler_Class;
extern jmethodID cl_sampler_Constructor;
extern jclass cl_program_Class;
extern jmethodID cl_program_Constructor;
extern jclass cl_kernel_Class;
extern jmethodID cl_kernel_Constructor;
extern jclass cl_event_Class;
extern jmethodID cl_event_Constructor;

jint initCLJNIUtils(JNIEnv* env);

// Zero-terminated property lists read from the memory of an org.zelk.Pointer: the values up to the
// first 0, at most 100 of them, and a 0. Null for a null object, or null with a Java exception
// pending. The caller frees the list with delete[].
cl_context_properties* createContextPropertiesArray(JNIEnv* env, jobject pointerObject);
cl_queue_properties* createQueuePropertiesArray(JNIEnv* env, jobject pointerObject);
cl_pipe_properties* createPipePropertiesArray(JNIEnv* env, jobject pointerObject);
cl_sampler_properties* createSamplerPropertiesArray(JNIEnv* env, jobject pointerObject);
cl_device_partition_property* getCl_device_partition_property(JNIEnv* env, jobject pointerObject);

// Structures read from (and the image format written to) their org.zelk objects; a null object
// gives the defaults.
void getCl_image_format(JNIEnv* env, jobject imageFormat, cl_image_format& format);
void setCl_image_format(JNIEnv* env, jobject imageFormat, cl_image_format& format);
void getCl_image_desc(JNIEnv* env, jobject imageDesc, cl_image_desc& desc);
void getCl_buffer_region(JNIEnv* env, jobject bufferRegion, cl_buffer_region& region);

// The native handles of the first `count` elements of a Java array; null with a Java exception
// pending. The caller frees the list with delete[].
cl_event* createEventList(JNIEnv* env, jobjectArray events, cl_uint count);
cl_device_id* createDeviceList(JNIEnv* env, jobjectArray devices, cl_uint count);
cl_mem* createMemList(JNIEnv* env, jobjectArray mems, cl_uint count);
void** createSvmPointers(JNIEnv* env, jobjectArray pointers, cl_uint count);
cl_program* createProgramList(JNIEnv* env, jobjectArray programs, cl_uint count);

// Global references to the two Java objects of an OpenCL callback; the record owns them.
struct CallbackInfo
{
    jobject secondObjectRef = nullptr;
    jobject firstObjectRef = nullptr;
};

CallbackInfo* initCallbackInfo(JNIEnv* env, jobject first, jobject second);
void deleteCallbackInfo(JNIEnv* env, CallbackInfo*& callbackInfo);

// The records of contexts with a callback. No lock: its callers serialise their calls.
extern std::map<cl_context, CallbackInfo*> contextCallbackMap;
void destroyCallbackInfo(JNIEnv* env, cl_context context);

// The virtual machine that finishCallback detaches from: set by JNI_OnLoad, read-only afterwards.
extern JavaVM* globalJvm;

// At the end of a callback on a thread attached for it: a Java exception that the callback left is
// replaced by a java.lang.RuntimeException "From CL callback", and the thread is detached (not while
// globalJvm is null). Without a pending exception nothing happens.
void finishCallback(JNIEnv* env);

// The first half of finishCallback: true when an exception was pending and has been replaced.
bool replaceCallbackException(JNIEnv* env);

#endif
