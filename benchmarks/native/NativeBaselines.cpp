// The benchmark's own JNI library: what a call through Quarvelin is set against. It is not part of
// Quarvelin and shares no code with it, so that the baselines stay what they claim to be.

#include <jni.h>

#include <clblast_c.h>
#include <dlfcn.h>

#include "org_zelk_benchmarks_NativeBaselines.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
// Returned in place of a CLBlast status whenever this library has thrown a Java exception instead
// of completing the call, so a caller can write return throwByName(...) in one step.
constexpr jint BINDING_FAILURE_STATUS = -32786;
// traceCall prints only when logLevel is at least this; with logLevel at its initial 1 nothing is
// printed.
constexpr int32_t TRACE_LEVEL = 5;

// Set once by JNI_OnLoad to the long field nativePointer of org/zelk/NativePointerObject; every
// handle read and event write goes through it, so no binding may run before JNI_OnLoad has
// succeeded.
jfieldID nativePointerField = nullptr;
// Stands for the binding's log level: the minimal call tests it as the binding must.
std::atomic<int32_t> logLevel{1};

// Reads the handle stored in the Java object's nativePointer field and turns the 64-bit value back
// into a pointer through intptr_t; a field holding 0 gives a null handle.
template <typename Handle>
Handle handleOf(JNIEnv* env, jobject object)
{
    return reinterpret_cast<Handle>(static_cast<intptr_t>(env->GetLongField(object, nativePointerField)));
}

// The same conversion for handles that the direct baselines receive as plain longs, so those
// baselines read no Java field at all.
template <typename Handle>
Handle handleOf(jlong value)
{
    return reinterpret_cast<Handle>(static_cast<intptr_t>(value));
}

// Throws an exception of the named class and hands back BINDING_FAILURE_STATUS for the caller to
// return. If FindClass finds no class, ThrowNew is not called and the exception FindClass raised
// stays pending instead.
jint throwByName(JNIEnv* env, const char* className, const char* message)
{
    const jclass cls = env->FindClass(className);
    if (cls != nullptr)
    {
        env->ThrowNew(cls, message);
    }
    return BINDING_FAILURE_STATUS;
}

template <typename... References>
bool anyNull(References... references)
{
    // A fold over ||: true as soon as one argument equals nullptr, and evaluation stops there;
    // e.g. anyNull(a, nullptr, c) is true without testing c.
    return ((references == nullptr) || ...);
}

// At the default level only the comparison runs; the line is cut short since no benchmark writes it.
void traceCall(const char* function)
{
    // A relaxed load orders no other memory access; it only reads the current level.
    if (logLevel.load(std::memory_order_relaxed) >= TRACE_LEVEL)
    {
        std::printf("Executing %s(...)\n", function);
    }
}

// Copies elements 0 and 1 of a Java double array, the real and imaginary parts, into a cl_double2;
// elements past the second are ignored. A shorter array throws and returns false with value
// untouched. The array must be non-null, which callers check beforehand.
bool complexFromJava(JNIEnv* env, jdoubleArray array, cl_double2& value)
{
    if (env->GetArrayLength(array) < 2)
    {
        throwByName(env, "java/lang/ArrayIndexOutOfBoundsException", "Array length must be at least 2");
        return false;
    }
    env->GetDoubleArrayRegion(array, 0, 2, value.s);
    return true;
}

// The reverse of complexFromJava: writes value's two parts into elements 0 and 1, with the same
// length check and the same false return after a throw.
bool complexToJava(JNIEnv* env, jdoubleArray array, const cl_double2& value)
{
    if (env->GetArrayLength(array) < 2)
    {
        throwByName(env, "java/lang/ArrayIndexOutOfBoundsException", "Array length must be at least 2");
        return false;
    }
    env->SetDoubleArrayRegion(array, 0, 2, value.s);
    return true;
}

// The queue and event holders around one CLBlast call; the event is written back whatever the status.
template <typename Call>
jint withHolders(JNIEnv* env, jobject queue, jobject event, Call call)
{
    // CLBlast takes the queue and event through pointers, so each goes into a heap cell whose
    // address is passed; the queue handle is read from the Java queue object's field.
    auto* queueHolder = new cl_command_queue(handleOf<cl_command_queue>(env, queue));
    // With no Java event object CLBlast receives a null event pointer and no event is asked for.
    auto* eventHolder = event != nullptr ? new cl_event(nullptr) : nullptr;
    const jint status = call(queueHolder, eventHolder);
    delete queueHolder;
    if (eventHolder != nullptr)
    {
        // The event handle CLBlast left in the cell, or null if it wrote none, is stored into the
        // Java event object's nativePointer field.
        env->SetLongField(event, nativePointerField, static_cast<jlong>(reinterpret_cast<intptr_t>(*eventHolder)));
        delete eventHolder;
    }
    return status;
}

template <typename Call>
jint repeat(jlong calls, Call call)
{
    // Only the last call's status is returned; with calls of 0 or less the lambda never runs and 0
    // comes back.
    jint status = 0;
    for (jlong done = 0; done < calls; ++done)
    {
        status = call();
    }
    return status;
}
}

// Runs when the virtual machine loads this library: it needs a JNI 1.6 environment and the
// nativePointer field ID, and any failure returns JNI_ERR so the load fails.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* jvm, void*)
{
    JNIEnv* env = nullptr;
    if (jvm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK)
    {
        return JNI_ERR;
    }
    const jclass base = env->FindClass("org/zelk/NativePointerObject");
    if (base == nullptr)
    {
        return JNI_ERR;
    }
    nativePointerField = env->GetFieldID(base, "nativePointer", "J");
    env->DeleteLocalRef(base);
    return nativePointerField != nullptr ? JNI_VERSION_1_6 : JNI_ERR;
}

// The empty baselines take the same Java parameters as their minimal counterparts but read none of
// them and return 0, so a call does no native work beyond the JNI transition.
JNIEXPORT jint JNICALL Java_org_zelk_benchmarks_NativeBaselines_emptySgemm(JNIEnv*, jclass, jint, jint, jint, jlong,
    jlong, jlong, jfloat, jobject, jlong, jlong, jobject, jlong, jlong, jfloat, jobject, jlong, jlong, jobject, jobject)
{
    return 0;
}

JNIEXPORT jint JNICALL Java_org_zelk_benchmarks_NativeBaselines_emptySaxpy(JNIEnv*, jclass, jlong, jfloat, jobject,
    jlong, jlong, jobject, jlong, jlong, jobject, jobject)
{
    return 0;
}

JNIEXPORT jint JNICALL Java_org_zelk_benchmarks_NativeBaselines_emptyZgemm(JNIEnv*, jclass, jint, jint, jint, jlong,
    jlong, jlong, jdoubleArray, jobject, jlong, jlong, jobject, jlong, jlong, jdoubleArray, jobject, jlong, jlong,
    jobject, jobject)
{
    return 0;
}

// The minimal path: check the Java objects, test the log level, read each handle field, wrap queue
// and event, then call CLBlastSgemm. The jint layout and transpose values are cast straight to
// CLBlast's enums and the jlong sizes are converted to size_t.
JNIEXPORT jint JNICALL Java_org_zelk_benchmarks_NativeBaselines_minimalSgemm(JNIEnv* env, jclass, jint layout,
    jint a_transpose, jint b_transpose, jlong m, jlong n, jlong k, jfloat alpha, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jfloat beta, jobject c_buffer, jlong c_offset,
    jlong c_ld, jobject queue, jobject event)
{
    // The null checks come first so no field is read from a null object; the event is not checked,
    // since withHolders accepts a null event.
    if (anyNull(a_buffer, b_buffer, c_buffer, queue))
    {
        return throwByName(env, "java/lang/NullPointerException", "Parameter is null for CLBlastSgemm");
    }
    traceCall("CLBlastSgemm");
    const cl_mem a = handleOf<cl_mem>(env, a_buffer);
    const cl_mem b = handleOf<cl_mem>(env, b_buffer);
    const cl_mem c = handleOf<cl_mem>(env, c_buffer);
    return withHolders(env, queue, event, [&](cl_command_queue* queueHolder, cl_event* eventHolder) {
        return CLBlastSgemm(static_cast<CLBlastLayout>(layout), static_cast<CLBlastTranspose>(a_transpose),
            static_cast<CLBlastTranspose>(b_transpose), m, n, k, alpha, a, a_offset, a_ld, b, b_offset, b_ld,
            beta, c, c_offset, c_ld, queueHolder, eventHolder);
    });
}

JNIEXPORT jint JNICALL Java_org_zelk_benchmarks_NativeBaselines_minimalSaxpy(JNIEnv* env, jclass, jlong n,
    jfloat alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer, jlong y_offset, jlong y_inc,
    jobject queue, jobject event)
{
    // Only the two buffers and the queue must be non-null; a null event just means CLBlast gets no
    // event pointer.
    if (anyNull(x_buffer, y_buffer, queue))
    {
        return throwByName(env, "java/lang/NullPointerException", "Parameter is null for CLBlastSaxpy");
    }
    traceCall("CLBlastSaxpy");
    const cl_mem x = handleOf<cl_mem>(env, x_buffer);
    const cl_mem y = handleOf<cl_mem>(env, y_buffer);
    return withHolders(env, queue, event, [&](cl_command_queue* queueHolder, cl_event* eventHolder) {
        return CLBlastSaxpy(n, alpha, x, x_offset, x_inc, y, y_offset, y_inc, queueHolder, eventHolder);
    });
}

// The complex scalars arrive as two-element double arrays, so beyond the minimal sgemm steps alpha
// and beta are copied in before the call and written back after it.
JNIEXPORT jint JNICALL Java_org_zelk_benchmarks_NativeBaselines_minimalZgemm(JNIEnv* env, jclass, jint layout,
    jint a_transpose, jint b_transpose, jlong m, jlong n, jlong k, jdoubleArray alpha, jobject a_buffer,
    jlong a_offset, jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jdoubleArray beta, jobject c_buffer,
    jlong c_offset, jlong c_ld, jobject queue, jobject event)
{
    // alpha and beta join the null check because complexFromJava reads their length.
    if (anyNull(alpha, a_buffer, b_buffer, beta, c_buffer, queue))
    {
        return throwByName(env, "java/lang/NullPointerException", "Parameter is null for CLBlastZgemm");
    }
    traceCall("CLBlastZgemm");
    cl_double2 alphaValue;
    cl_double2 betaValue;
    if (!complexFromJava(env, alpha, alphaValue))
    {
        // Returning straight after a failed copy leaves the length exception pending for Java, and
        // CLBlast is not called.
        return BINDING_FAILURE_STATUS;
    }
    const cl_mem a = handleOf<cl_mem>(env, a_buffer);
    const cl_mem b = handleOf<cl_mem>(env, b_buffer);
    if (!complexFromJava(env, beta, betaValue))
    {
        return BINDING_FAILURE_STATUS;
    }
    const cl_mem c = handleOf<cl_mem>(env, c_buffer);
    return withHolders(env, queue, event, [&](cl_command_queue* queueHolder, cl_event* eventHolder) {
        const jint status = CLBlastZgemm(static_cast<CLBlastLayout>(layout),
            static_cast<CLBlastTranspose>(a_transpose), static_cast<CLBlastTranspose>(b_transpose), m, n, k,
            alphaValue, a, a_offset, a_ld, b, b_offset, b_ld, betaValue, c, c_offset, c_ld, queueHolder,
            eventHolder);
        // && skips the beta write once alpha's fails, and any failed write replaces CLBlast's
        // status with BINDING_FAILURE_STATUS.
        const bool written = complexToJava(env, alpha, alphaValue) && complexToJava(env, beta, betaValue);
        return written ? status : BINDING_FAILURE_STATUS;
    });
}

// Calls CLBlastSgemm calls times inside native code with raw handles and fixed arguments, so no
// JNI work happens between calls. The arguments describe row-major, untransposed matrices with
// alpha 1, beta 0, offsets 0, no event, and leading dimensions k for A and n for B and C; e.g.
// m=4, n=8, k=2 gives lda 2, ldb 8, ldc 8.
JNIEXPORT jint JNICALL Java_org_zelk_benchmarks_NativeBaselines_directSgemm(JNIEnv*, jclass, jlong calls, jlong m,
    jlong n, jlong k, jlong a_buffer, jlong b_buffer, jlong c_buffer, jlong queue)
{
    // One queue variable outlives the loop, and its address goes to every call.
    cl_command_queue commandQueue = handleOf<cl_command_queue>(queue);
    return repeat(calls, [&] {
        return CLBlastSgemm(CLBlastLayoutRowMajor, CLBlastTransposeNo, CLBlastTransposeNo, m, n, k, 1.0f,
            handleOf<cl_mem>(a_buffer), 0, k, handleOf<cl_mem>(b_buffer), 0, n, 0.0f, handleOf<cl_mem>(c_buffer),
            0, n, &commandQueue, nullptr);
    });
}

// The same loop over CLBlastSaxpy, with alpha 1, offsets 0 and unit increments for x and y.
JNIEXPORT jint JNICALL Java_org_zelk_benchmarks_NativeBaselines_directSaxpy(JNIEnv*, jclass, jlong calls, jlong n,
    jlong x_buffer, jlong y_buffer, jlong queue)
{
    cl_command_queue commandQueue = handleOf<cl_command_queue>(queue);
    return repeat(calls, [&] {
        return CLBlastSaxpy(n, 1.0f, handleOf<cl_mem>(x_buffer), 0, 1, handleOf<cl_mem>(y_buffer), 0, 1,
            &commandQueue, nullptr);
    });
}

JNIEXPORT jint JNICALL Java_org_zelk_benchmarks_NativeBaselines_directZgemm(JNIEnv*, jclass, jlong calls, jlong m,
    jlong n, jlong k, jlong a_buffer, jlong b_buffer, jlong c_buffer, jlong queue)
{
    cl_command_queue commandQueue = handleOf<cl_command_queue>(queue);
    // The complex alpha 1+0i and beta 0+0i, built once outside the loop.
    const cl_double2 one{{1.0, 0.0}};
    const cl_double2 zero{{0.0, 0.0}};
    return repeat(calls, [&] {
        return CLBlastZgemm(CLBlastLayoutRowMajor, CLBlastTransposeNo, CLBlastTransposeNo, m, n, k, one,
            handleOf<cl_mem>(a_buffer), 0, k, handleOf<cl_mem>(b_buffer), 0, n, zero, handleOf<cl_mem>(c_buffer),
            0, n, &commandQueue, nullptr);
    });
}

JNIEXPORT jstring JNICALL Java_org_zelk_benchmarks_NativeBaselines_clblastSgemmProvider(JNIEnv* env, jclass)
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&CLBlastSgemm), &info) == 0 || info.dli_fname == nullptr)
    {
        return env->NewStringUTF("(unknown)");
    }
    return env->NewStringUTF(info.dli_fname);
}

// Times a loaded library's JNI_OnLoad repetitions times and returns each run's duration in
// nanoseconds. Null comes back when the library is not loaded, has no JNI_OnLoad, no run
// completes, or any run reports a version below JNI 1.1, which drops the earlier timings as well.
JNIEXPORT jlongArray JNICALL Java_org_zelk_benchmarks_NativeBaselines_timeOnLoad(JNIEnv* env, jclass,
    jstring libraryFile, jint repetitions)
{
    const char* file = env->GetStringUTFChars(libraryFile, nullptr);
    if (file == nullptr)
    {
        return nullptr;
    }
    // Only a library that the virtual machine has loaded already: this takes no new one.
    void* library = dlopen(file, RTLD_LAZY | RTLD_NOLOAD);
    // The path string is released right after dlopen, before any return that follows.
    env->ReleaseStringUTFChars(libraryFile, file);
    if (library == nullptr)
    {
        return nullptr;
    }
    using OnLoad = jint (*)(JavaVM*, void*);
    const auto onLoad = reinterpret_cast<OnLoad>(dlsym(library, "JNI_OnLoad"));
    JavaVM* jvm = nullptr;
    std::vector<jlong> nanos;
    // GetJavaVM supplies the VM pointer that JNI_OnLoad expects as its first argument.
    if (onLoad != nullptr && env->GetJavaVM(&jvm) == JNI_OK)
    {
        for (jint run = 0; run < repetitions; ++run)
        {
            // The class lookups leave local references behind; each run gets a frame of its own.
            if (env->PushLocalFrame(64) != JNI_OK)
            {
                // A frame that cannot be pushed ends the timing, keeping the runs already
                // measured.
                break;
            }
            // Only the JNI_OnLoad call lies between the two clock reads; pushing and popping the
            // frame stay outside.
            const auto start = std::chrono::steady_clock::now();
            const jint version = onLoad(jvm, nullptr);
            const auto end = std::chrono::steady_clock::now();
            env->PopLocalFrame(nullptr);
            if (version < JNI_VERSION_1_1)
            {
                nanos.clear();
                break;
            }
            nanos.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count());
        }
    }
    // A successful dlopen, even with RTLD_NOLOAD, takes a reference on the library, which this
    // dlclose gives back.
    dlclose(library);
    if (nanos.empty())
    {
        return nullptr;
    }
    const jlongArray result = env->NewLongArray(static_cast<jsize>(nanos.size()));
    if (result != nullptr)
    {
        env->SetLongArrayRegion(result, 0, static_cast<jsize>(nanos.size()), nanos.data());
    }
    return result;
}
