#ifndef QUARVELIN_TEST_ROUTINE_ARGUMENTS_H
#define QUARVELIN_TEST_ROUTINE_ARGUMENTS_H

// Arguments for one call of any routine without a real OpenCL object: every reference is a Java
// object whose nativePointer is 0 (CLBlast then fails fast on the null queue), every plain value
// differs from the others, and the event carries a sentinel that only a call reaching CLBlast
// replaces. Also the log line that such a call must write, and the same call made on CLBlast itself.

#include "Routines.h"
#include "StdoutCapture.h"
#include "TestJvm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>


// The references that the entry points test for null; the event is never tested.
inline bool isCheckedReference(ParameterKind kind)
{
    return kind == ParameterKind::Buffer || kind == ParameterKind::ComplexFloat
        || kind == ParameterKind::ComplexDouble || kind == ParameterKind::Queue || kind == ParameterKind::Device;
}

inline bool isComplex(ParameterKind kind)
{
    return kind == ParameterKind::ComplexFloat || kind == ParameterKind::ComplexDouble;
}

inline jarray newComplexArray(JNIEnv* env, ParameterKind kind, const std::vector<double>& elements)
{
    if (kind == ParameterKind::ComplexFloat)
    {
        return newFloatArray(env, std::vector<jfloat>(elements.begin(), elements.end()));
    }
    return newDoubleArray(env, elements);
}

inline std::vector<double> complexArrayElements(JNIEnv* env, ParameterKind kind, jobject array)
{
    const jsize length = env->GetArrayLength(static_cast<jarray>(array));
    if (kind == ParameterKind::ComplexFloat)
    {
        std::vector<jfloat> elements(static_cast<size_t>(length));
        env->GetFloatArrayRegion(static_cast<jfloatArray>(array), 0, length, elements.data());
        return {elements.begin(), elements.end()};
    }
    std::vector<double> elements(static_cast<size_t>(length));
    env->GetDoubleArrayRegion(static_cast<jdoubleArray>(array), 0, length, elements.data());
    return elements;
}

// Distinct values, exactly representable in float, so that a swapped or misprinted argument shows.
inline std::vector<jvalue> zeroHandleArguments(JNIEnv* env, const Routine& routine)
{
    std::vector<jvalue> arguments(routine.kinds.size());
    for (size_t index = 0; index < routine.kinds.size(); ++index)
    {
        const auto ordinal = static_cast<int>(index) + 1;
        jvalue& argument = arguments[index];
        switch (routine.kinds[index])
        {
        case ParameterKind::Enumeration: argument.i = 100 + ordinal; break;
        case ParameterKind::Size: argument.j = 1000 + ordinal; break;
        case ParameterKind::Float: argument.f = 0.25f * static_cast<float>(ordinal); break;
        case ParameterKind::Double: argument.d = 0.125 * ordinal; break;
        case ParameterKind::ComplexFloat:
        case ParameterKind::ComplexDouble:
            argument.l = newComplexArray(env, routine.kinds[index], {1.5 + ordinal, -0.5 - ordinal});
            break;
        case ParameterKind::Buffer: argument.l = newHandleObject(env, "org/zelk/cl_mem", 0); break;
        case ParameterKind::Queue: argument.l = newHandleObject(env, "org/zelk/cl_command_queue", 0); break;
        case ParameterKind::Event: argument.l = newHandleObject(env, "org/zelk/cl_event", EVENT_SENTINEL); break;
        case ParameterKind::Device: argument.l = newHandleObject(env, "org/zelk/cl_device_id", 0); break;
        }
    }
    return arguments;
}

// Every routine but the cache controls: those that take a queue and an event.
inline std::vector<const Routine*> routinesWithEvent()
{
    std::vector<const Routine*> routines;
    for (const Routine& routine : allRoutines())
    {
        if (routine.hasParameter("event"))
        {
            routines.push_back(&routine);
        }
    }
    return routines;
}

// The event object of a call; null for the cache controls and for a null event.
inline jobject eventOf(const Routine& routine, const std::vector<jvalue>& arguments)
{
    for (size_t index = 0; index < routine.kinds.size(); ++index)
    {
        if (routine.kinds[index] == ParameterKind::Event)
        {
            return arguments[index].l;
        }
    }
    return nullptr;
}

inline const char* logConversion(ParameterKind kind)
{
    switch (kind)
    {
    case ParameterKind::Enumeration: return "%d";
    case ParameterKind::Size: return "%ld";
    case ParameterKind::Float: return "%f";
    case ParameterKind::Double: return "%lf";
    default: return "%p";
    }
}

// "Executing <function>(name=conversion, ...)\n", built from the parameter names and kinds.
inline std::string logFormatByRule(const Routine& routine)
{
    std::string format = "Executing " + routine.name + "(";
    for (size_t index = 0; index < routine.parameters.size(); ++index)
    {
        format += (index == 0 ? "" : ", ") + routine.parameters[index] + "=" + logConversion(routine.kinds[index]);
    }
    return format + ")\n";
}

template <typename Value>
std::string printed(const std::string& format, Value value)
{
    const int length = std::snprintf(nullptr, 0, format.c_str(), value);
    std::string text(static_cast<size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format.c_str(), value);
    return text;
}

// The format with each conversion replaced by its argument as printf prints it; references print
// as the jobject itself. A conversion that does not suit its parameter's kind fails the test.
inline std::string substituteArguments(const std::string& format, const Routine& routine,
                                       const std::vector<jvalue>& arguments)
{
    std::string text;
    size_t segmentStart = 0;
    for (size_t index = 0; index < routine.kinds.size(); ++index)
    {
        const ParameterKind kind = routine.kinds[index];
        const std::string conversion = logConversion(kind);
        const size_t at = format.find('%', segmentStart);
        if (at == std::string::npos || format.compare(at, conversion.size(), conversion) != 0)
        {
            ADD_FAILURE() << "format " << format << " lacks " << conversion << " for " << routine.parameters[index];
            return {};
        }
        const std::string segment = format.substr(segmentStart, at + conversion.size() - segmentStart);
        const jvalue& argument = arguments[index];
        switch (kind)
        {
        case ParameterKind::Enumeration: text += printed(segment, static_cast<int>(argument.i)); break;
        case ParameterKind::Size: text += printed(segment, static_cast<long>(argument.j)); break;
        case ParameterKind::Float: text += printed(segment, static_cast<double>(argument.f)); break;
        case ParameterKind::Double: text += printed(segment, argument.d); break;
        default: text += printed(segment, static_cast<const void*>(argument.l)); break;
        }
        segmentStart = at + conversion.size();
    }
    const std::string rest = format.substr(segmentStart);
    EXPECT_EQ(rest.find('%'), std::string::npos) << "format " << format << " has more conversions than parameters";
    return text + rest;
}

inline std::string expectedLogLine(const Routine& routine, const std::vector<jvalue>& arguments)
{
    return substituteArguments(logFormatByRule(routine), routine, arguments);
}

// The same call made on CLBlast directly, with the handles that the Java objects hold.
inline CLBlastStatusCode callDirectlyWithSameHandles(JNIEnv* env, const Routine& routine,
                                                     const std::vector<jvalue>& arguments)
{
    cl_command_queue queue = nullptr;
    cl_event event = nullptr;
    std::vector<NativeValue> values(routine.kinds.size());
    for (size_t index = 0; index < routine.kinds.size(); ++index)
    {
        const jvalue& argument = arguments[index];
        NativeValue& value = values[index];
        auto handle = [&] { return reinterpret_cast<void*>(static_cast<intptr_t>(nativePointerOf(env, argument.l))); };
        switch (routine.kinds[index])
        {
        case ParameterKind::Enumeration: value.integer = argument.i; break;
        case ParameterKind::Size: value.integer = argument.j; break;
        case ParameterKind::Float: value.real = argument.f; break;
        case ParameterKind::Double: value.real = argument.d; break;
        case ParameterKind::ComplexFloat:
        case ParameterKind::ComplexDouble:
        {
            const std::vector<double> elements = complexArrayElements(env, routine.kinds[index], argument.l);
            value.real = elements.at(0);
            value.imaginary = elements.at(1);
            break;
        }
        case ParameterKind::Buffer:
        case ParameterKind::Device: value.pointer = handle(); break;
        case ParameterKind::Queue:
            queue = static_cast<cl_command_queue>(handle());
            value.pointer = &queue;
            break;
        case ParameterKind::Event: value.pointer = argument.l == nullptr ? nullptr : &event; break;
        }
    }
    const CLBlastStatusCode status = routine.callDirect(values);
    // Zero handles make CLBlast fail before it enqueues anything; should it ever not, wait and tidy up.
    if (event != nullptr)
    {
        clWaitForEvents(1, &event);
        clReleaseEvent(event);
    }
    return status;
}

// Raises the library's log level for a scope and puts back the default, 1.
class LogLevelScope
{
public:
    LogLevelScope(JNIEnv* env, jint level) : env_(env) { setLogLevel(env_, level); }
    ~LogLevelScope() { setLogLevel(env_, 1); }
    LogLevelScope(const LogLevelScope&) = delete;
    LogLevelScope& operator=(const LogLevelScope&) = delete;

private:
    JNIEnv* env_;
};

// One call of the exported function with the log level raised and its output captured; its
// exception is taken before the JNI is used again.
struct CapturedCall
{
    jint status = 0;
    PendingException thrown;
    std::string log;
};

inline CapturedCall callCaptured(JNIEnv* env, const Routine& routine, const std::vector<jvalue>& arguments,
                                 jint logLevel = 5)
{
    CapturedCall call;
    StdoutCapture capture;
    {
        LogLevelScope level(env, logLevel);
        call.status = routine.callExported(env, clblastClass(), arguments);
        call.thrown = takePendingException(env);
    }
    call.log = capture.finish();
    return call;
}

#endif
