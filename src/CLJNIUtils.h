#ifndef QUARVELIN_CLJNIUTILS_H
#define QUARVELIN_CLJNIUTILS_H

#include <jni.h>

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

#endif
