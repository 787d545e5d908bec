#ifndef QUARVELIN_TEST_ROUTINES_H
#define QUARVELIN_TEST_ROUTINES_H

// Every routine entry point as data: its CLBlast function, parameter names and kinds, and three
// ways to call it with one set of arguments: through the Java native method, through the exported
// function itself (whose int result survives a thrown exception), and CLBlast directly.

#include <jni.h>

#define CL_TARGET_OPENCL_VERSION 120
#include <clblast_c.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// What an entry point returns when it refused its arguments, and the value a test puts into an
// event object to see whether the call wrote it.
constexpr jint BINDING_FAILURE = -32786;
constexpr jlong EVENT_SENTINEL = 0x5eed;

enum class ParameterKind
{
    Enumeration,
    Size,
    Float,
    Double,
    ComplexFloat,
    ComplexDouble,
    Buffer,
    Queue,
    Event,
    Device
};

// One argument as a direct CLBlast call takes it; pointer holds a cl_mem, a cl_device_id, or the
// address of a cl_command_queue or cl_event variable.
struct NativeValue
{
    int64_t integer = 0;
    double real = 0;
    double imaginary = 0;
    void* pointer = nullptr;
};

struct Routine
{
    std::string name;
    std::vector<std::string> parameters;
    std::vector<ParameterKind> kinds;
    std::function<CLBlastStatusCode(const std::vector<NativeValue>&)> callDirect;
    std::function<jint(JNIEnv*, jclass, const std::vector<jvalue>&)> callExported;

    std::string javaName() const { return name + "Native"; }
    std::string javaSignature() const;
    // Calls the Java native method; the result is meaningless when it threw.
    jint callThroughJava(JNIEnv* env, const std::vector<jvalue>& arguments) const;
    bool hasParameter(const std::string& parameter) const;
};

const std::vector<Routine>& allRoutines();
const Routine& routineNamed(const std::string& name);

// The kind of a CLBlast C parameter type, and of a JNI parameter type.
template <typename T>
constexpr ParameterKind kindOfNative()
{
    if constexpr (std::is_enum_v<T>) return ParameterKind::Enumeration;
    else if constexpr (std::is_same_v<T, size_t>) return ParameterKind::Size;
    else if constexpr (std::is_same_v<T, float>) return ParameterKind::Float;
    else if constexpr (std::is_same_v<T, double>) return ParameterKind::Double;
    else if constexpr (std::is_same_v<T, cl_float2>) return ParameterKind::ComplexFloat;
    else if constexpr (std::is_same_v<T, cl_double2>) return ParameterKind::ComplexDouble;
    else if constexpr (std::is_same_v<T, cl_mem>) return ParameterKind::Buffer;
    else if constexpr (std::is_same_v<T, cl_command_queue*>) return ParameterKind::Queue;
    else if constexpr (std::is_same_v<T, cl_event*>) return ParameterKind::Event;
    else
    {
        static_assert(std::is_same_v<T, cl_device_id>, "a CLBlast parameter type the tests do not know");
        return ParameterKind::Device;
    }
}

template <typename T>
T nativeAs(const NativeValue& value)
{
    if constexpr (std::is_enum_v<T> || std::is_same_v<T, size_t>) return static_cast<T>(value.integer);
    else if constexpr (std::is_floating_point_v<T>) return static_cast<T>(value.real);
    else if constexpr (std::is_same_v<T, cl_float2>)
    {
        T complex{};
        complex.s[0] = static_cast<float>(value.real);
        complex.s[1] = static_cast<float>(value.imaginary);
        return complex;
    }
    else if constexpr (std::is_same_v<T, cl_double2>)
    {
        T complex{};
        complex.s[0] = value.real;
        complex.s[1] = value.imaginary;
        return complex;
    }
    else return static_cast<T>(value.pointer);
}

template <typename T>
T javaAs(const jvalue& value)
{
    if constexpr (std::is_same_v<T, jint>) return value.i;
    else if constexpr (std::is_same_v<T, jlong>) return value.j;
    else if constexpr (std::is_same_v<T, jfloat>) return value.f;
    else if constexpr (std::is_same_v<T, jdouble>) return value.d;
    else return static_cast<T>(value.l);
}

template <typename... Native, typename... Java, size_t... Index>
Routine makeRoutineWith(const char* name, CLBlastStatusCode (*direct)(Native...),
                        jint(JNICALL* exported)(JNIEnv*, jclass, Java...), const char* parameterNames,
                        std::index_sequence<Index...>)
{
    static_assert(sizeof...(Native) == sizeof...(Java), "Java and C parameter counts differ");
    Routine routine;
    routine.name = name;
    for (const char* start = parameterNames; *start != '\0';)
    {
        const char* end = start;
        while (*end != '\0' && *end != ' ') ++end;
        routine.parameters.emplace_back(start, end);
        start = *end == ' ' ? end + 1 : end;
    }
    routine.kinds = {kindOfNative<std::decay_t<Native>>()...};
    routine.callDirect = [direct](const std::vector<NativeValue>& values) {
        return direct(nativeAs<std::decay_t<Native>>(values[Index])...);
    };
    routine.callExported = [exported](JNIEnv* env, jclass cls, const std::vector<jvalue>& values) {
        return exported(env, cls, javaAs<Java>(values[Index])...);
    };
    return routine;
}

template <typename... Native, typename... Java>
Routine makeRoutine(const char* name, CLBlastStatusCode (*direct)(Native...),
                    jint(JNICALL* exported)(JNIEnv*, jclass, Java...), const char* parameterNames)
{
    return makeRoutineWith(name, direct, exported, parameterNames, std::index_sequence_for<Native...>{});
}

#endif
