#include "CLJNIUtils.h"

#include "JNIUtils.h"

#include <algorithm>
#include <iterator>

jfieldID cl_image_format_image_channel_order = nullptr;
jfieldID cl_image_format_image_channel_data_type = nullptr;
jfieldID cl_buffer_region_origin = nullptr;
jfieldID cl_buffer_region_size = nullptr;
jfieldID cl_image_desc_image_type = nullptr;
jfieldID cl_image_desc_image_width = nullptr;
jfieldID cl_image_desc_image_height = nullptr;
jfieldID cl_image_desc_image_depth = nullptr;
jfieldID cl_image_desc_image_array_size = nullptr;
jfieldID cl_image_desc_image_row_pitch = nullptr;
jfieldID cl_image_desc_image_slice_pitch = nullptr;
jfieldID cl_image_desc_num_mip_levels = nullptr;
jfieldID cl_image_desc_num_samples = nullptr;
jfieldID cl_image_desc_buffer = nullptr;

jclass cl_platform_id_Class = nullptr;
jmethodID cl_platform_id_Constructor = nullptr;
jclass cl_device_id_Class = nullptr;
jmethodID cl_device_id_Constructor = nullptr;
jclass cl_context_Class = nullptr;
jmethodID cl_context_Constructor = nullptr;
jclass cl_command_queue_Class = nullptr;
jmethodID cl_command_queue_Constructor = nullptr;
jclass cl_mem_Class = nullptr;
jmethodID cl_mem_Constructor = nullptr;
jclass cl_image_format_Class = nullptr;
jmethodID cl_image_format_Constructor = nullptr;
jclass cl_sampler_Class = nullptr;
jmethodID cl_sampler_Constructor = nullptr;
jclass cl_program_Class = nullptr;
jmethodID cl_program_Constructor = nullptr;
jclass cl_kernel_Class = nullptr;
jmethodID cl_kernel_Constructor = nullptr;
jclass cl_event_Class = nullptr;
jmethodID cl_event_Constructor = nullptr;

namespace
{
struct ConstructedClass
{
    const char* name;
    jclass& cls;
    jmethodID& constructor;
};
}

jint initCLJNIUtils(JNIEnv* env)
{
    jclass imageFormat = nullptr;
    jclass bufferRegion = nullptr;
    jclass imageDesc = nullptr;
    const bool fieldsFound = init(env, imageFormat, "org/zelk/cl_image_format")
        && init(env, imageFormat, cl_image_format_image_channel_order, "image_channel_order", "I")
        && init(env, imageFormat, cl_image_format_image_channel_data_type, "image_channel_data_type", "I")
        && init(env, bufferRegion, "org/zelk/cl_buffer_region")
        && init(env, bufferRegion, cl_buffer_region_origin, "origin", "J")
        && init(env, bufferRegion, cl_buffer_region_size, "size", "J")
        && init(env, imageDesc, "org/zelk/cl_image_desc")
        && init(env, imageDesc, cl_image_desc_image_type, "image_type", "I")
        && init(env, imageDesc, cl_image_desc_image_width, "image_width", "J")
        && init(env, imageDesc, cl_image_desc_image_height, "image_height", "J")
        && init(env, imageDesc, cl_image_desc_image_depth, "image_depth", "J")
        && init(env, imageDesc, cl_image_desc_image_array_size, "image_array_size", "J")
        && init(env, imageDesc, cl_image_desc_image_row_pitch, "image_row_pitch", "J")
        && init(env, imageDesc, cl_image_desc_image_slice_pitch, "image_slice_pitch", "J")
        && init(env, imageDesc, cl_image_desc_num_mip_levels, "num_mip_levels", "I")
        && init(env, imageDesc, cl_image_desc_num_samples, "num_samples", "I")
        && init(env, imageDesc, cl_image_desc_buffer, "buffer", "Lorg/zelk/cl_mem;");
    if (!fieldsFound)
    {
        return -1;
    }

    const ConstructedClass constructedClasses[] = {
        {"org/zelk/cl_platform_id", cl_platform_id_Class, cl_platform_id_Constructor},
        {"org/zelk/cl_device_id", cl_device_id_Class, cl_device_id_Constructor},
        {"org/zelk/cl_context", cl_context_Class, cl_context_Constructor},
        {"org/zelk/cl_command_queue", cl_command_queue_Class, cl_command_queue_Constructor},
        {"org/zelk/cl_mem", cl_mem_Class, cl_mem_Constructor},
        {"org/zelk/cl_image_format", cl_image_format_Class, cl_image_format_Constructor},
        {"org/zelk/cl_sampler", cl_sampler_Class, cl_sampler_Constructor},
        {"org/zelk/cl_program", cl_program_Class, cl_program_Constructor},
        {"org/zelk/cl_kernel", cl_kernel_Class, cl_kernel_Constructor},
        {"org/zelk/cl_event", cl_event_Class, cl_event_Constructor},
    };
    const bool classesFound = std::all_of(std::begin(constructedClasses), std::end(constructedClasses),
        [env](const ConstructedClass& entry) { return init(env, entry.name, entry.cls, entry.constructor); });
    return classesFound ? JNI_VERSION_1_4 : -1;
}
