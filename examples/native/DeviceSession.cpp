// The OpenCL side of the example programs: Quarvelin itself creates no OpenCL object, so the context,
// queue and buffers that its routines work on come from here. Handles travel to Java inside the
// org.zelk handle objects, exactly as Quarvelin expects to receive them.

#include <jni.h>

#include <CL/cl.h>

#include "org_zelk_examples_DeviceSession.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
// One Java handle class: its JNI name, plus a global class reference and its no-argument
// constructor, both filled in by lookUp during JNI_OnLoad and null until then.
struct JavaHandleClass
{
    const char* name;
    jclass cls = nullptr;
    jmethodID constructor = nullptr;
};

// The four handle classes this file creates objects of; their lookups must have succeeded before
// any binding runs.
JavaHandleClass deviceClass{"org/zelk/cl_device_id"};
JavaHandleClass contextClass{"org/zelk/cl_context"};
JavaHandleClass queueClass{"org/zelk/cl_command_queue"};
JavaHandleClass memClass{"org/zelk/cl_mem"};
// The long field nativePointer of org/zelk/NativePointerObject, through which every handle is
// read, stored and cleared.
jfieldID nativePointerField = nullptr;

// The class becomes a global reference so it stays valid after JNI_OnLoad returns; then the
// constructor with signature ()V is looked up. Returns false at the first step that fails.
bool lookUp(JNIEnv* env, JavaHandleClass& handleClass)
{
    const jclass local = env->FindClass(handleClass.name);
    if (local == nullptr)
    {
        return false;
    }
    handleClass.cls = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (handleClass.cls == nullptr)
    {
        return false;
    }
    handleClass.constructor = env->GetMethodID(handleClass.cls, "<init>", "()V");
    return handleClass.constructor != nullptr;
}

bool lookUpNativePointerField(JNIEnv* env)
{
    const jclass base = env->FindClass("org/zelk/NativePointerObject");
    if (base == nullptr)
    {
        return false;
    }
    nativePointerField = env->GetFieldID(base, "nativePointer", "J");
    env->DeleteLocalRef(base);
    return nativePointerField != nullptr;
}

void throwJava(JNIEnv* env, const char* className, const std::string& message)
{
    // Nothing is thrown while an exception is already pending, so the first failure is the one
    // Java sees and no JNI call is made with an exception outstanding.
    if (env->ExceptionCheck())
    {
        return;
    }
    const jclass cls = env->FindClass(className);
    if (cls != nullptr)
    {
        env->ThrowNew(cls, message.c_str());
        env->DeleteLocalRef(cls);
    }
}

// True for success; otherwise the failure is thrown to Java.
bool succeeded(JNIEnv* env, const char* function, cl_int status)
{
    // e.g. clFinish returning -36 throws IllegalStateException with the message "clFinish failed
    // with status -36".
    if (status != CL_SUCCESS)
    {
        throwJava(env, "java/lang/IllegalStateException",
                  std::string(function) + " failed with status " + std::to_string(status));
    }
    return status == CL_SUCCESS;
}

template <typename Handle>
Handle handleOf(JNIEnv* env, jobject object)
{
    // Reads the Java object's nativePointer field back into a handle of the given type; a field
    // holding 0 gives null.
    return reinterpret_cast<Handle>(static_cast<intptr_t>(env->GetLongField(object, nativePointerField)));
}

void clearHandle(JNIEnv* env, jobject object)
{
    // Zeroing the field makes later handleOf reads return null, so release and wait calls on this
    // object skip it.
    env->SetLongField(object, nativePointerField, 0);
}

// The deleter of Owned: whatever has not been handed to Java when the scope ends is released.
template <auto release>
struct ReleaseWith
{
    // unique_ptr calls this only for a non-null handle, so a failed create that returned null
    // releases nothing; the status the release function returns is dropped.
    template <typename Pointer>
    void operator()(Pointer handle) const
    {
        release(handle);
    }
};

// OpenCL handle types are pointers to opaque structs, so unique_ptr is given the pointee type and
// the handle itself is the stored pointer.
template <typename Handle, auto release>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>, ReleaseWith<release>>;

// Builds a Java handle object with the no-argument constructor and stores the handle in it; on
// failure returns null without releasing the handle, which stays the caller's.
jobject newHandleObject(JNIEnv* env, const JavaHandleClass& handleClass, void* handle)
{
    const jobject object = env->NewObject(handleClass.cls, handleClass.constructor);
    if (object == nullptr || env->ExceptionCheck())
    {
        return nullptr;
    }
    env->SetLongField(object, nativePointerField, static_cast<jlong>(reinterpret_cast<intptr_t>(handle)));
    return object;
}

// On success the Java object owns the handle; on failure the handle is released here.
template <typename Object, auto release>
jobject handToJava(JNIEnv* env, const JavaHandleClass& handleClass, std::unique_ptr<Object, ReleaseWith<release>> handle)
{
    const jobject object = newHandleObject(env, handleClass, handle.get());
    if (object != nullptr)
    {
        // Ownership passes to the Java object; the raw pointer release returns is not needed, as
        // the object already holds it.
        static_cast<void>(handle.release());
    }
    return object;
}

// The field is zeroed before the release, so releasing the same Java object twice is harmless.
template <typename Handle, auto release>
void releaseHandleOf(JNIEnv* env, jobject object, const char* function)
{
    const Handle handle = handleOf<Handle>(env, object);
    // A null handle means the field was never set or was already cleared: nothing to do.
    if (handle == nullptr)
    {
        return;
    }
    clearHandle(env, object);
    // A failing release is thrown to Java as IllegalStateException, with the field already
    // cleared.
    succeeded(env, function, release(handle));
}
}

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* jvm, void*)
{
    JNIEnv* env = nullptr;
    if (jvm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK)
    {
        return JNI_ERR;
    }
    // && stops at the first failed lookup; classes found before it keep their global references.
    const bool found = lookUp(env, deviceClass) && lookUp(env, contextClass) && lookUp(env, queueClass)
        && lookUp(env, memClass) && lookUpNativePointerField(env);
    return found ? JNI_VERSION_1_6 : JNI_ERR;
}

JNIEXPORT jobject JNICALL Java_org_zelk_examples_DeviceSession_defaultDevice(JNIEnv* env, jclass)
{
    // Only the first platform is asked for, and from it only the first device of the default type.
    cl_platform_id platform = nullptr;
    cl_int status = clGetPlatformIDs(1, &platform, nullptr);
    if (!succeeded(env, "clGetPlatformIDs", status))
    {
        return nullptr;
    }
    cl_device_id device = nullptr;
    status = clGetDeviceIDs(platform, CL_DEVICE_TYPE_DEFAULT, 1, &device, nullptr);
    if (!succeeded(env, "clGetDeviceIDs", status))
    {
        return nullptr;
    }
    // Devices of a platform are not reference-counted in OpenCL 1.2: nothing to release.
    return newHandleObject(env, deviceClass, device);
}

JNIEXPORT jstring JNICALL Java_org_zelk_examples_DeviceSession_deviceName(JNIEnv* env, jclass, jobject deviceObject)
{
    const cl_device_id device = handleOf<cl_device_id>(env, deviceObject);
    size_t length = 0;
    // The first query asks only for the name's size in bytes; the buffer is one byte longer and
    // zero-filled, so the string ends in a zero even when the reported size is 0.
    cl_int status = clGetDeviceInfo(device, CL_DEVICE_NAME, 0, nullptr, &length);
    std::vector<char> name(length + 1, '\0');
    if (status == CL_SUCCESS)
    {
        // Skipped when the size query failed; that status then reaches succeeded under the same
        // function name.
        status = clGetDeviceInfo(device, CL_DEVICE_NAME, length, name.data(), nullptr);
    }
    if (!succeeded(env, "clGetDeviceInfo", status))
    {
        return nullptr;
    }
    return env->NewStringUTF(name.data());
}

JNIEXPORT jobject JNICALL Java_org_zelk_examples_DeviceSession_createContext(JNIEnv* env, jclass, jobject deviceObject)
{
    const cl_device_id device = handleOf<cl_device_id>(env, deviceObject);
    cl_int status = CL_SUCCESS;
    // Owned holds the context from creation on, so any path that does not reach the hand-over in
    // handToJava releases it.
    Owned<cl_context, clReleaseContext> context(clCreateContext(nullptr, 1, &device, nullptr, nullptr, &status));
    if (!succeeded(env, "clCreateContext", status))
    {
        return nullptr;
    }
    return handToJava(env, contextClass, std::move(context));
}

JNIEXPORT jobject JNICALL Java_org_zelk_examples_DeviceSession_createQueue(JNIEnv* env, jclass, jobject contextObject,
                                                                            jobject deviceObject)
{
    cl_int status = CL_SUCCESS;
    // Created with no properties, for the given device within the given context.
    Owned<cl_command_queue, clReleaseCommandQueue> queue(clCreateCommandQueue(
        handleOf<cl_context>(env, contextObject), handleOf<cl_device_id>(env, deviceObject), 0, &status));
    if (!succeeded(env, "clCreateCommandQueue", status))
    {
        return nullptr;
    }
    return handToJava(env, queueClass, std::move(queue));
}

JNIEXPORT jobject JNICALL Java_org_zelk_examples_DeviceSession_createBuffer(JNIEnv* env, jclass, jobject contextObject,
                                                                             jfloatArray contents)
{
    const jsize length = env->GetArrayLength(contents);
    // OpenCL refuses empty buffers; one float stands in for an empty array.
    std::vector<jfloat> host(length > 0 ? static_cast<size_t>(length) : 1, 0.0f);
    // With an empty array nothing is copied and the one placeholder float stays 0; e.g. an empty
    // Java array becomes a 4-byte buffer holding 0.0f.
    env->GetFloatArrayRegion(contents, 0, length, host.data());
    if (env->ExceptionCheck())
    {
        return nullptr;
    }
    cl_int status = CL_SUCCESS;
    // CL_MEM_COPY_HOST_PTR makes OpenCL copy the host data during creation, so the vector may go
    // out of scope afterwards.
    Owned<cl_mem, clReleaseMemObject> buffer(clCreateBuffer(handleOf<cl_context>(env, contextObject),
        CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR, host.size() * sizeof(jfloat), host.data(), &status));
    if (!succeeded(env, "clCreateBuffer", status))
    {
        return nullptr;
    }
    return handToJava(env, memClass, std::move(buffer));
}

JNIEXPORT void JNICALL Java_org_zelk_examples_DeviceSession_readBuffer(JNIEnv* env, jclass, jobject queueObject,
                                                                       jobject bufferObject, jfloatArray destination)
{
    const jsize length = env->GetArrayLength(destination);
    if (length == 0)
    {
        return;
    }
    std::vector<jfloat> host(static_cast<size_t>(length));
    // A blocking read (CL_TRUE) from offset 0 of as many floats as the destination holds, so host
    // is filled when the call returns; the buffer must hold at least that many bytes.
    const cl_int status = clEnqueueReadBuffer(handleOf<cl_command_queue>(env, queueObject),
        handleOf<cl_mem>(env, bufferObject), CL_TRUE, 0, host.size() * sizeof(jfloat), host.data(), 0, nullptr,
        nullptr);
    if (!succeeded(env, "clEnqueueReadBuffer", status))
    {
        return;
    }
    // The Java array is written only after a successful read.
    env->SetFloatArrayRegion(destination, 0, length, host.data());
}

JNIEXPORT void JNICALL Java_org_zelk_examples_DeviceSession_finish(JNIEnv* env, jclass, jobject queueObject)
{
    // Blocks until every command queued on this queue has completed.
    const cl_int status = clFinish(handleOf<cl_command_queue>(env, queueObject));
    succeeded(env, "clFinish", status);
}

JNIEXPORT void JNICALL Java_org_zelk_examples_DeviceSession_awaitEvent(JNIEnv* env, jclass, jobject eventObject)
{
    const cl_event event = handleOf<cl_event>(env, eventObject);
    if (event == nullptr)
    {
        return;
    }
    const cl_int waitStatus = clWaitForEvents(1, &event);
    // The field is cleared and the event released even when the wait failed, so a second
    // awaitEvent on the same object finds null and returns.
    clearHandle(env, eventObject);
    const cl_int releaseStatus = clReleaseEvent(event);
    // The release status is checked only after a successful wait, so when both fail only the wait
    // failure is thrown.
    if (succeeded(env, "clWaitForEvents", waitStatus))
    {
        succeeded(env, "clReleaseEvent", releaseStatus);
    }
}

JNIEXPORT void JNICALL Java_org_zelk_examples_DeviceSession_releaseBuffer(JNIEnv* env, jclass, jobject bufferObject)
{
    // Buffers, queues and contexts share releaseHandleOf and differ only in handle type, release
    // function and the name used in the error message.
    releaseHandleOf<cl_mem, clReleaseMemObject>(env, bufferObject, "clReleaseMemObject");
}

JNIEXPORT void JNICALL Java_org_zelk_examples_DeviceSession_releaseQueue(JNIEnv* env, jclass, jobject queueObject)
{
    releaseHandleOf<cl_command_queue, clReleaseCommandQueue>(env, queueObject, "clReleaseCommandQueue");
}

JNIEXPORT void JNICALL Java_org_zelk_examples_DeviceSession_releaseContext(JNIEnv* env, jclass, jobject contextObject)
{
    releaseHandleOf<cl_context, clReleaseContext>(env, contextObject, "clReleaseContext");
}
