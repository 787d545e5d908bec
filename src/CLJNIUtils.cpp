/*
 * Converts between OpenCL structures and Java objects for the bindings. initCLJNIUtils caches the
 * field IDs of the image-format, buffer-region and image-descriptor classes, and the classes and
 * constructors of the handle types; every converter here reads through those cached IDs, so it
 * must succeed first. Property lists held by Java pointer objects are copied into new
 * zero-terminated arrays, and Java arrays of handle objects into new native handle arrays, each
 * owned by the caller. Callback data lives in CallbackInfo records holding global references,
 * tracked per context in contextCallbackMap and freed through destroyCallbackInfo.
 */
#include "CLJNIUtils.h"

#include "JNIUtils.h"
#include "Logger.h"
#include "PointerUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>

// Field IDs filled by initCLJNIUtils; they stay null until it succeeds.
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

// Handle classes and constructors, filled from the table in initCLJNIUtils.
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
// One row of that table: the class name plus references to the global class and constructor
// variables, so init writes straight into them.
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
        // -1 tells the caller that initialization failed; success returns JNI_VERSION_1_4.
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
    // all_of stops at the first entry whose init fails, so the pairs after it stay null.
    const bool classesFound = std::all_of(std::begin(constructedClasses), std::end(constructedClasses),
        [env](const ConstructedClass& entry) { return init(env, entry.name, entry.cls, entry.constructor); });
    return classesFound ? JNI_VERSION_1_4 : -1;
}

namespace
{
// The most values scanned while looking for the terminating 0.
constexpr std::size_t maximumPropertyCount = 100;

// count is the number of values before the terminating 0, or the number read when none was found;
// terminated tells whether a 0 was found or the cap reached.
struct PropertyCount
{
    std::size_t count;
    bool terminated;
};

// Reads no further than the memory that the caller gave, and by bytes: a byte offset may leave the
// values unaligned.
PropertyCount countProperties(const PointerData& data)
{
    // How many whole 64-bit values fit in the memory from hostAddress onward; e.g. 20 bytes gives
    // 2, and the last 4 bytes are never read.
    const std::size_t available = bytesAtHostAddress(data) / sizeof(jlong);
    const auto* values = static_cast<const unsigned char*>(data.hostAddress);
    // Stops at the first of: a 0 value (terminated), the end of the memory (not terminated), or
    // 100 non-zero values, which counts as terminated with count 100. E.g. values 4, 7, 0 give {2,
    // true}.
    for (std::size_t count = 0; count < maximumPropertyCount; ++count)
    {
        if (count == available)
        {
            return {count, false};
        }
        jlong value = 0;
        std::memcpy(&value, values + count * sizeof(jlong), sizeof(jlong));
        if (value == 0)
        {
            return {count, true};
        }
    }
    return {maximumPropertyCount, true};
}

template <typename Property>
Property* createPropertyList(JNIEnv* env, jobject pointerObject)
{
    // Raw bytes are copied straight into Property elements, which needs each property to be 64
    // bits wide.
    static_assert(sizeof(Property) == sizeof(jlong), "property lists hold 64-bit values");
    if (pointerObject == nullptr)
    {
        // A null pointer object means no list: null returns without an exception.
        return nullptr;
    }
    PointerData* data = initPointerData(env, pointerObject);
    if (data == nullptr)
    {
        return nullptr;
    }

    // The pointer data may hold a critical access: no JNI call until it is released.
    const bool hasMemory = data->hostStart != nullptr;
    const PropertyCount found = hasMemory ? countProperties(*data) : PropertyCount{0, false};
    // Room for the values plus the terminating 0. The nothrow allocation raises no C++ exception
    // while the pointer data is held; an unterminated list allocates nothing.
    std::unique_ptr<Property[]> list(found.terminated ? new (std::nothrow) Property[found.count + 1] : nullptr);
    if (list)
    {
        // The copy is taken while the pointer data is still held; the 0 is written separately
        // since count excludes it, e.g. count 2 copies 16 bytes, then sets list[2].
        std::memcpy(list.get(), data->hostAddress, found.count * sizeof(Property));
        list[found.count] = 0;
    }
    // JNI_ABORT, since the memory was only read and nothing needs writing back. If the release
    // fails, null returns and none of the checks below runs.
    if (!releasePointerData(env, data, JNI_ABORT))
    {
        return nullptr;
    }

    // Problems are thrown only now, in this order: no memory, no terminator, failed allocation.
    if (!hasMemory)
    {
        ThrowByName(env, "java/lang/IllegalArgumentException", "Pointer object has no memory for a property list");
        return nullptr;
    }
    if (!found.terminated)
    {
        ThrowByName(env, "java/lang/IllegalArgumentException", "Property list has no terminating 0 within its memory");
        return nullptr;
    }
    if (!list)
    {
        ThrowByName(env, "java/lang/OutOfMemoryError", "Out of memory during property array creation");
        return nullptr;
    }
    // The caller owns the array and frees it with delete[].
    return list.release();
}
}

// Each wrapper below only picks the element type; all share createPropertyList's checks and
// ownership.
cl_context_properties* createContextPropertiesArray(JNIEnv* env, jobject pointerObject)
{
    return createPropertyList<cl_context_properties>(env, pointerObject);
}

cl_queue_properties* createQueuePropertiesArray(JNIEnv* env, jobject pointerObject)
{
    return createPropertyList<cl_queue_properties>(env, pointerObject);
}

cl_pipe_properties* createPipePropertiesArray(JNIEnv* env, jobject pointerObject)
{
    return createPropertyList<cl_pipe_properties>(env, pointerObject);
}

cl_sampler_properties* createSamplerPropertiesArray(JNIEnv* env, jobject pointerObject)
{
    return createPropertyList<cl_sampler_properties>(env, pointerObject);
}

cl_device_partition_property* getCl_device_partition_property(JNIEnv* env, jobject pointerObject)
{
    return createPropertyList<cl_device_partition_property>(env, pointerObject);
}

namespace
{
cl_uint readUint(JNIEnv* env, jobject object, jfieldID field)
{
    // Reads an int field as cl_uint by a plain cast; readSize does the same for a long field as
    // size_t.
    return static_cast<cl_uint>(env->GetIntField(object, field));
}

size_t readSize(JNIEnv* env, jobject object, jfieldID field)
{
    return static_cast<size_t>(env->GetLongField(object, field));
}
}

void getCl_image_format(JNIEnv* env, jobject imageFormat, cl_image_format& format)
{
    // Cleared first, so a null Java object yields a zeroed format.
    format.image_channel_order = 0;
    format.image_channel_data_type = 0;
    if (imageFormat == nullptr)
    {
        return;
    }
    format.image_channel_order = readUint(env, imageFormat, cl_image_format_image_channel_order);
    format.image_channel_data_type = readUint(env, imageFormat, cl_image_format_image_channel_data_type);
}

// Copies a native format back into the Java object's two int fields; a null object is skipped.
void setCl_image_format(JNIEnv* env, jobject imageFormat, cl_image_format& format)
{
    if (imageFormat == nullptr)
    {
        return;
    }
    env->SetIntField(imageFormat, cl_image_format_image_channel_order, static_cast<jint>(format.image_channel_order));
    env->SetIntField(imageFormat, cl_image_format_image_channel_data_type,
        static_cast<jint>(format.image_channel_data_type));
}

void getCl_image_desc(JNIEnv* env, jobject imageDesc, cl_image_desc& desc)
{
    // Every field is zeroed, then the image type set to CL_MEM_OBJECT_BUFFER, which a null Java
    // descriptor keeps.
    desc = cl_image_desc{};
    desc.image_type = CL_MEM_OBJECT_BUFFER;
    if (imageDesc == nullptr)
    {
        return;
    }
    desc.image_type = readUint(env, imageDesc, cl_image_desc_image_type);
    desc.image_width = readSize(env, imageDesc, cl_image_desc_image_width);
    desc.image_height = readSize(env, imageDesc, cl_image_desc_image_height);
    desc.image_depth = readSize(env, imageDesc, cl_image_desc_image_depth);
    desc.image_array_size = readSize(env, imageDesc, cl_image_desc_image_array_size);
    desc.image_row_pitch = readSize(env, imageDesc, cl_image_desc_image_row_pitch);
    desc.image_slice_pitch = readSize(env, imageDesc, cl_image_desc_image_slice_pitch);
    desc.num_mip_levels = readUint(env, imageDesc, cl_image_desc_num_mip_levels);
    desc.num_samples = readUint(env, imageDesc, cl_image_desc_num_samples);
    // A null buffer field leaves desc.buffer null; otherwise its handle is taken and the local
    // reference freed.
    jobject buffer = env->GetObjectField(imageDesc, cl_image_desc_buffer);
    if (buffer != nullptr)
    {
        desc.buffer = nativePointerAs<cl_mem>(env, buffer);
        env->DeleteLocalRef(buffer);
    }
}

void getCl_buffer_region(JNIEnv* env, jobject bufferRegion, cl_buffer_region& region)
{
    // A null region object yields origin 0 and size 0.
    region.origin = 0;
    region.size = 0;
    if (bufferRegion == nullptr)
    {
        return;
    }
    region.origin = readSize(env, bufferRegion, cl_buffer_region_origin);
    region.size = readSize(env, bufferRegion, cl_buffer_region_size);
}

namespace
{
// The four messages for one kind of list, so each wrapper below keeps its own wording.
struct HandleListMessages
{
    const char* outOfMemory;
    const char* tooShort;
    const char* nullElement;
    const char* nullArray;
};

template <typename Entry>
Entry* createHandleList(JNIEnv* env, jobjectArray array, cl_uint count, const HandleListMessages& messages)
{
    if (array == nullptr)
    {
        ThrowByName(env, "java/lang/NullPointerException", messages.nullArray);
        return nullptr;
    }
    // Allocated before the length is compared: a count that cannot be had is reported as such.
    std::unique_ptr<Entry[]> list(allocateArray<Entry>(env, count, messages.outOfMemory));
    if (!list)
    {
        return nullptr;
    }
    // The length is compared after conversion to cl_uint; e.g. an array of 2 with count 3 throws,
    // while elements beyond count are ignored.
    if (static_cast<cl_uint>(env->GetArrayLength(array)) < count)
    {
        ThrowByName(env, "java/lang/ArrayIndexOutOfBoundsException", messages.tooShort);
        return nullptr;
    }
    // Visits the first count elements and stores each one's native pointer at its index; the
    // nullElement message is handed to forEachElement.
    const bool filled = forEachElement(env, array, static_cast<jsize>(count), messages.nullElement,
        [&](jsize index, jobject element) {
            list[index] = nativePointerAs<Entry>(env, element);
            return true;
        });
    if (!filled)
    {
        return nullptr;
    }
    // The caller owns the array and frees it with delete[], the deleter the unique_ptr would have
    // used.
    return list.release();
}
}

// The wrappers below differ only in element type and messages.
cl_event* createEventList(JNIEnv* env, jobjectArray events, cl_uint count)
{
    return createHandleList<cl_event>(env, events, count,
        {"Out of memory during event array creation", "Event list size is smaller than specified number of events",
         "Event list contains 'null' elements", "Event list is null"});
}

cl_device_id* createDeviceList(JNIEnv* env, jobjectArray devices, cl_uint count)
{
    return createHandleList<cl_device_id>(env, devices, count,
        {"Out of memory during device array creation",
         "Device list size is smaller than specified number of devices", "Device list contains 'null' elements",
         "Device list is null"});
}

cl_mem* createMemList(JNIEnv* env, jobjectArray mems, cl_uint count)
{
    return createHandleList<cl_mem>(env, mems, count,
        {"Out of memory during mem array creation",
         "Memory object list size is smaller than specified number of memory objects",
         "Memory object list contains 'null' elements", "Memory object list is null"});
}

void** createSvmPointers(JNIEnv* env, jobjectArray pointers, cl_uint count)
{
    return createHandleList<void*>(env, pointers, count,
        {"Out of memory during pointer array creation", "Pointer array size is smaller than specified number of pointers",
         "Pointer array contains 'null' elements", "Pointer array is null"});
}

cl_program* createProgramList(JNIEnv* env, jobjectArray programs, cl_uint count)
{
    return createHandleList<cl_program>(env, programs, count,
        {"Out of memory during program array creation",
         "Program list size is smaller than specified number of programs", "Program list contains 'null' elements",
         "Program list is null"});
}

// Each context's callback record, so destroyCallbackInfo can find and free it for that context.
std::map<cl_context, CallbackInfo*> contextCallbackMap;
// Used by finishCallback to detach the current thread; while it is null no detach happens.
JavaVM* globalJvm = nullptr;

// Either object may be null, leaving its reference field null. Global references keep the objects
// alive past this native call. On any failure, whatever was made so far is freed and null comes
// back with an exception pending.
CallbackInfo* initCallbackInfo(JNIEnv* env, jobject first, jobject second)
{
    Logger::log(LOG_DEBUGTRACE, "Executing initCallbackInfo\n");
    auto* callbackInfo = new (std::nothrow) CallbackInfo();
    if (callbackInfo == nullptr)
    {
        ThrowByName(env, "java/lang/OutOfMemoryError", "Out of memory when preparing callback function");
        return nullptr;
    }
    if (first != nullptr)
    {
        callbackInfo->firstObjectRef = env->NewGlobalRef(first);
        if (env->ExceptionCheck())
        {
            delete callbackInfo;
            return nullptr;
        }
    }
    if (second != nullptr)
    {
        callbackInfo->secondObjectRef = env->NewGlobalRef(second);
        if (env->ExceptionCheck())
        {
            if (callbackInfo->firstObjectRef != nullptr)
            {
                env->DeleteGlobalRef(callbackInfo->firstObjectRef);
            }
            delete callbackInfo;
            return nullptr;
        }
    }
    return callbackInfo;
}

// The pointer is taken by reference and set to null, so the caller's copy does not dangle and a
// second call does nothing.
void deleteCallbackInfo(JNIEnv* env, CallbackInfo*& callbackInfo)
{
    Logger::log(LOG_DEBUGTRACE, "Executing deleteCallbackInfo\n");
    if (callbackInfo == nullptr)
    {
        return;
    }
    if (callbackInfo->secondObjectRef != nullptr)
    {
        env->DeleteGlobalRef(callbackInfo->secondObjectRef);
    }
    if (callbackInfo->firstObjectRef != nullptr)
    {
        env->DeleteGlobalRef(callbackInfo->firstObjectRef);
    }
    delete callbackInfo;
    callbackInfo = nullptr;
}

void destroyCallbackInfo(JNIEnv* env, cl_context context)
{
    const auto entry = contextCallbackMap.find(context);
    if (entry == contextCallbackMap.end())
    {
        return;
    }
    CallbackInfo* callbackInfo = entry->second;
    // The entry is erased before the record is freed, so the map never holds a freed pointer.
    contextCallbackMap.erase(entry);
    deleteCallbackInfo(env, callbackInfo);
}

// Returns true when a Java exception was pending after a callback, having swapped it for a
// RuntimeException "From CL callback"; returns false when nothing was pending.
bool replaceCallbackException(JNIEnv* env)
{
    if (!env->ExceptionCheck())
    {
        return false;
    }
    // The callback's own exception is dropped, not kept as the cause.
    env->ExceptionClear();
    jclass runtimeException = env->FindClass("java/lang/RuntimeException");
    if (runtimeException != nullptr)
    {
        env->ThrowNew(runtimeException, "From CL callback");
        env->DeleteLocalRef(runtimeException);
    }
    return true;
}

void finishCallback(JNIEnv* env)
{
    // The thread is detached only when an exception was pending and a virtual machine pointer has
    // been recorded.
    if (replaceCallbackException(env) && globalJvm != nullptr)
    {
        globalJvm->DetachCurrentThread();
    }
}
