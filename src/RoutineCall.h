#ifndef QUARVELIN_ROUTINECALL_H
#define QUARVELIN_ROUTINECALL_H

// The one road of every routine entry point: check, log, convert, call, release, return. It is forced
// inline into each entry point, conversions included, so that the arguments go from the JNI call to
// CLBlast's without a second copy.
// An entry point names its CLBlast function, its log format and its Java arguments; the pairing of
// each Java argument type with the C parameter type at the same position picks the conversion, and
// a pairing that has no Argument specialisation does not compile.

#include <jni.h>

#include <clblast_c.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <tuple>
#include <type_traits>
#include <utility>

#include "ConversionsCL.h"
#include "FirstCalls.h"
#include "JNIUtils.h"
#include "LogFormat.h"
#include "Logger.h"
#include "PassedEnumerations.h"

constexpr jint BINDING_FAILURE_STATUS = -32786;

// A lambda that the road must not leave out of line either: GCC weighs the checks and the call of
// CLBlast as too large to inline of its own accord.
#if defined(__GNUC__)
#define QUARVELIN_ALWAYS_INLINE_LAMBDA __attribute__((always_inline))
#else
#define QUARVELIN_ALWAYS_INLINE_LAMBDA
#endif

// Values that CLBlast takes as they came: enumerations, sizes and real scalars. The value is not
// copied in: native() takes it from the entry point's own argument, which saves a copy per value.
template <typename Java, typename Native>
struct PlainArgument
{
    PlainArgument(Java) {}

    QUARVELIN_ALWAYS_INLINE bool isNull() const { return false; }
    QUARVELIN_ALWAYS_INLINE bool convert(JNIEnv*) { return true; }
    QUARVELIN_ALWAYS_INLINE Native native(Java java) const { return static_cast<Native>(java); }
    QUARVELIN_ALWAYS_INLINE bool release(JNIEnv*) { return true; }
};

// Buffers and the device: the handle read from the Java object; nothing to release.
template <typename Handle>
struct HandleArgument
{
    jobject java;
    Handle handle = nullptr;

    HandleArgument(jobject object) : java(object) {}

    QUARVELIN_ALWAYS_INLINE bool isNull() const { return java == nullptr; }
    QUARVELIN_ALWAYS_INLINE bool convert(JNIEnv* env) { return initNative(env, java, handle, true); }
    QUARVELIN_ALWAYS_INLINE Handle native(jobject) const { return handle; }
    QUARVELIN_ALWAYS_INLINE bool release(JNIEnv*) { return true; }
};

// The queue and the event reach CLBlast through one-slot holders. The queue holder is filled from
// the Java object and never written back; the event holder starts empty and is written back.
template <typename Handle, bool isFilledFromJava>
struct HolderArgument
{
    jobject java;
    Handle* holder = nullptr;

    HolderArgument(jobject object) : java(object) {}
    HolderArgument(const HolderArgument&) = delete;
    HolderArgument& operator=(const HolderArgument&) = delete;
    // Only reached with a holder still set when a later conversion failed.
    ~HolderArgument() { delete holder; }

    // The event may be null: CLBlast then gets no event pointer.
    QUARVELIN_ALWAYS_INLINE bool isNull() const { return isFilledFromJava && java == nullptr; }
    QUARVELIN_ALWAYS_INLINE bool convert(JNIEnv* env) { return initNative(env, java, holder, isFilledFromJava); }
    QUARVELIN_ALWAYS_INLINE Handle* native(jobject) const { return holder; }
    QUARVELIN_ALWAYS_INLINE bool release(JNIEnv* env)
    {
        return releaseNative(env, holder, java, !isFilledFromJava);
    }
};

// Complex scalars: read from the first two array elements, passed by value, written back.
template <typename JavaArray, typename Complex>
struct ComplexArgument
{
    JavaArray java;
    Complex value{};

    ComplexArgument(JavaArray array) : java(array) {}

    QUARVELIN_ALWAYS_INLINE bool isNull() const { return java == nullptr; }
    QUARVELIN_ALWAYS_INLINE bool convert(JNIEnv* env) { return initNative(env, java, value, true); }
    QUARVELIN_ALWAYS_INLINE Complex native(JavaArray) const { return value; }
    QUARVELIN_ALWAYS_INLINE bool release(JNIEnv* env) { return releaseNative(env, value, java, true); }
};

// The conversion that each pairing of a Java argument type with a CLBlast parameter type takes;
// a pairing missing here does not compile.
template <typename Java, typename Native, typename Enable = void>
struct ArgumentFor;
// Enumerations reach CLBlast in their underlying type, whatever int Java passed (PassedEnumerations.h).
template <> struct ArgumentFor<jint, Passed<CLBlastLayout>> { using type = PlainArgument<jint, Passed<CLBlastLayout>>; };
template <> struct ArgumentFor<jlong, size_t> { using type = PlainArgument<jlong, size_t>; };
template <> struct ArgumentFor<jfloat, float> { using type = PlainArgument<jfloat, float>; };
template <> struct ArgumentFor<jdouble, double> { using type = PlainArgument<jdouble, double>; };
template <> struct ArgumentFor<jobject, cl_mem> { using type = HandleArgument<cl_mem>; };
template <> struct ArgumentFor<jobject, cl_device_id> { using type = HandleArgument<cl_device_id>; };
template <> struct ArgumentFor<jobject, cl_command_queue*> { using type = HolderArgument<cl_command_queue, true>; };
template <> struct ArgumentFor<jobject, cl_event*> { using type = HolderArgument<cl_event, false>; };
template <> struct ArgumentFor<jfloatArray, cl_float2> { using type = ComplexArgument<jfloatArray, cl_float2>; };
template <> struct ArgumentFor<jdoubleArray, cl_double2> { using type = ComplexArgument<jdoubleArray, cl_double2>; };

template <typename Java, typename Native>
using Argument = typename ArgumentFor<Java, Native>::type;

// Where long is narrower than jlong, sizes print with "%lld" in place of "%ld".
constexpr bool longHoldsJlong = sizeof(long) >= sizeof(jlong);

// What printf receives for each Java argument: sizes as 64-bit integers, floats widened,
// references as the Java reference itself.
inline int printable(jint value) { return value; }
inline double printable(jfloat value) { return value; }
inline double printable(jdouble value) { return value; }
inline const void* printable(jobject reference) { return reference; }
inline auto printable(jlong value)
{
    return static_cast<std::conditional_t<longHoldsJlong, long, long long>>(value);
}

// The format names every parameter ("Executing CLBlastSgemm(layout=%d, a_transpose=%d, ...)\n"),
// so the null-check message takes the function and parameter names from it. The names are short:
// the message is built on the stack, so that building it cannot throw.
struct NullParameterMessage
{
    char text[128];
};

inline NullParameterMessage nullParameterMessage(const char* format, size_t parameterIndex)
{
    const char* name = std::strchr(format, ' ') + 1;
    const char* list = std::strchr(name, '(');
    const char* parameter = list + 1;
    for (size_t skipped = 0; skipped < parameterIndex; ++skipped)
    {
        parameter = std::strstr(parameter, ", ") + 2;
    }
    const char* parameterEnd = std::strchr(parameter, '=');
    NullParameterMessage message;
    std::snprintf(message.text, sizeof(message.text), "Parameter '%.*s' is null for %.*s",
                  static_cast<int>(parameterEnd - parameter), parameter, static_cast<int>(list - name), name);
    return message;
}

template <typename Arguments, size_t... Index>
int firstNullReference(const Arguments& arguments, std::index_sequence<Index...>)
{
    int found = -1;
    // Left to right, stopping at the first hit.
    static_cast<void>(((std::get<Index>(arguments).isNull() ? (found = static_cast<int>(Index), true) : false) || ...));
    return found;
}

// The road itself, with the routine's parameter types deduced.
template <const char* format, auto routine, auto& gate, typename... NativeParameters, typename... JavaArguments>
QUARVELIN_ALWAYS_INLINE jint callRoutineOf(JNIEnv* env, CLBlastStatusCode (*)(NativeParameters...),
                                           JavaArguments... javaArguments)
{
    static_assert(sizeof...(NativeParameters) == sizeof...(JavaArguments),
                  "one Java argument per CLBlast parameter");
    std::tuple<Argument<JavaArguments, Passed<std::decay_t<NativeParameters>>>...> arguments{javaArguments...};

    const int nullIndex = firstNullReference(arguments, std::index_sequence_for<JavaArguments...>{});
    if (nullIndex >= 0)
    {
        ThrowByName(env, "java/lang/NullPointerException",
                    nullParameterMessage(format, static_cast<size_t>(nullIndex)).text);
        return BINDING_FAILURE_STATUS;
    }

    // The level test stays here, inline: below the trace level the line costs one comparison and no
    // call that would pass every argument on.
    if (Logger::isEnabled(LOG_TRACE))
    {
        if constexpr (longHoldsJlong)
        {
            Logger::log(LOG_TRACE, format, printable(javaArguments)...);
        }
        else
        {
            Logger::log(LOG_TRACE, LongLongFormat<format>::text, printable(javaArguments)...);
        }
    }

    const bool converted = std::apply([env](auto&... argument) { return (argument.convert(env) && ...); }, arguments);
    if (!converted)
    {
        return BINDING_FAILURE_STATUS;
    }

    // Only the gate's lock throws, when it cannot be taken, and CLBlast is then not called. Caught here
    // rather than in the gate, so that an open gate costs nothing beyond its load: no result to test.
    CLBlastStatusCode status = CLBlastSuccess;
    try
    {
        status = std::apply([&](const auto&... argument) QUARVELIN_ALWAYS_INLINE_LAMBDA {
            return gate.run(setsUpARoutine(routine), passed(routine), argument.native(javaArguments)...);
        }, arguments);
    }
    catch (const std::system_error&)
    {
        ThrowByName(env, "java/lang/RuntimeException",
                    "Could not take the lock that keeps first calls into CLBlast apart");
        return BINDING_FAILURE_STATUS;
    }

    const bool released = std::apply([env](auto&... argument) { return (argument.release(env) && ...); }, arguments);
    if (!released)
    {
        return BINDING_FAILURE_STATUS;
    }
    return static_cast<jint>(status);
}

// The format is a template argument so that the compiler checks it against the printed arguments,
// also after the rewrite for a narrow long; so is the routine, so that its size checks are inlined,
// and the gate, so that a test can give its own.
template <const char* format, auto routine, auto& gate = firstCallGate, typename... JavaArguments>
QUARVELIN_ALWAYS_INLINE jint callRoutine(JNIEnv* env, JavaArguments... javaArguments)
{
    return callRoutineOf<format, routine, gate>(env, routine, javaArguments...);
}

#endif
