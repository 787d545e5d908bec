#ifndef QUARVELIN_TEST_ROUTINE_ARGUMENT_TABLE_H
#define QUARVELIN_TEST_ROUTINE_ARGUMENT_TABLE_H

// Valid arguments for every routine, chosen by parameter name, and one call of a routine with them
// through Java and directly. Every size, offset, increment and leading dimension has a value no
// other one has, so that two swapped arguments change what CLBlast computes.

#include "Routines.h"
#include "TestJvm.h"
#include "TestOpenCL.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The enumerations of one run of a routine; ab_transpose follows a_transpose.
struct Configuration
{
    const char* name;
    CLBlastLayout layout;
    CLBlastTranspose aTranspose;
    CLBlastTranspose bTranspose;
    CLBlastTriangle triangle;
    CLBlastSide side;
    CLBlastDiagonal diagonal;
};

// Consecutive configurations differ in every enumeration that has a value left to differ in.
inline const std::vector<Configuration>& configurations()
{
    static const std::vector<Configuration> all = {
        {"RowMajorUpperLeft", CLBlastLayoutRowMajor, CLBlastTransposeNo, CLBlastTransposeYes, CLBlastTriangleUpper,
         CLBlastSideLeft, CLBlastDiagonalNonUnit},
        {"ColMajorTransposedLowerRightUnit", CLBlastLayoutColMajor, CLBlastTransposeYes, CLBlastTransposeConjugate,
         CLBlastTriangleLower, CLBlastSideRight, CLBlastDiagonalUnit},
        {"RowMajorConjugatedUpperLeft", CLBlastLayoutRowMajor, CLBlastTransposeConjugate, CLBlastTransposeNo,
         CLBlastTriangleUpper, CLBlastSideLeft, CLBlastDiagonalNonUnit},
    };
    return all;
}

// Column-major with nothing transposed, for cases whose sizes are written for that layout.
inline const Configuration kColumnMajor{"ColumnMajor", CLBlastLayoutColMajor, CLBlastTransposeNo, CLBlastTransposeNo,
    CLBlastTriangleUpper, CLBlastSideLeft, CLBlastDiagonalNonUnit};

enum class ElementType
{
    Float,
    Double,
    ComplexFloat,
    ComplexDouble
};

inline bool isComplex(ElementType type)
{
    return type == ElementType::ComplexFloat || type == ElementType::ComplexDouble;
}

inline bool isSingle(ElementType type)
{
    return type == ElementType::Float || type == ElementType::ComplexFloat;
}

inline size_t elementBytes(ElementType type)
{
    switch (type)
    {
    case ElementType::Float: return sizeof(float);
    case ElementType::Double: return sizeof(double);
    case ElementType::ComplexFloat: return 2 * sizeof(float);
    case ElementType::ComplexDouble: return 2 * sizeof(double);
    }
    return 0;
}

// The routine without "CLBlast", the index routines' "i" and the precision letters: "gemm", "iamax",
// "nrm2" (also for Scnrm2).
inline std::string routineStem(const std::string& name)
{
    std::string rest = name.substr(std::string("CLBlast").size());
    const bool index = rest[0] == 'i';
    rest = rest.substr(index ? 2 : 1);
    for (const char* mixed : {"cnrm2", "casum", "csum", "znrm2", "zasum", "zsum"})
    {
        if (rest == mixed)
        {
            rest = rest.substr(1);
        }
    }
    return index ? "i" + rest : rest;
}

// The type of the elements in the routine's buffers (for the index routines, of x).
inline ElementType elementTypeOf(const std::string& name)
{
    const std::string rest = name.substr(std::string("CLBlast").size());
    const char precision = rest[0] == 'i' ? rest[1] : rest[0];
    // Scnrm2, Dzasum and the like: two precision letters, complex x.
    const bool mixed = routineStem(name).size() + 2 == rest.size() && rest[0] != 'i';
    switch (precision)
    {
    case 'S': return mixed ? ElementType::ComplexFloat : ElementType::Float;
    case 'D': return mixed ? ElementType::ComplexDouble : ElementType::Double;
    case 'C': return ElementType::ComplexFloat;
    case 'Z': return ElementType::ComplexDouble;
    }
    throw std::logic_error("no precision in " + name);
}

inline int64_t sizeArgument(const std::string& parameter)
{
    // Leading dimensions exceed every matrix dimension and every band height (kl + ku + 1, k + 1).
    static const std::map<std::string, int64_t> sizes = {
        {"kl", 2}, {"ku", 3}, {"x_inc", 4}, {"k", 5}, {"y_inc", 6}, {"n", 7}, {"m", 9},
        {"a_ld", 10}, {"b_ld", 11}, {"c_ld", 12},
        {"x_offset", 13}, {"y_offset", 14}, {"a_offset", 15}, {"b_offset", 16}, {"c_offset", 17},
        {"ap_offset", 18}, {"dot_offset", 19}, {"nrm2_offset", 20}, {"asum_offset", 21}, {"sum_offset", 22},
        {"imax_offset", 23}, {"imin_offset", 24}, {"sparam_offset", 25}, {"sa_offset", 26}, {"sb_offset", 27},
        {"sc_offset", 28}, {"ss_offset", 29}, {"sd1_offset", 30}, {"sd2_offset", 31}, {"sx1_offset", 32},
        {"sy1_offset", 33}};
    return sizes.at(parameter);
}

// Enough elements for any matrix, vector or packed matrix of the sizes above, behind its offset.
constexpr size_t BUFFER_ELEMENTS = 160;

struct ScalarArgument
{
    double real;
    double imaginary;
};

inline ScalarArgument scalarArgument(const std::string& parameter)
{
    static const std::map<std::string, ScalarArgument> scalars = {
        {"alpha", {1.25, -0.75}}, {"beta", {-0.5, 0.375}}, {"cos", {0.6, 0}}, {"sin", {0.8, 0}}};
    return scalars.at(parameter);
}

inline int enumerationArgument(const std::string& parameter, const Configuration& configuration)
{
    if (parameter == "layout") return configuration.layout;
    if (parameter == "a_transpose" || parameter == "ab_transpose") return configuration.aTranspose;
    if (parameter == "b_transpose") return configuration.bTranspose;
    if (parameter == "triangle") return configuration.triangle;
    if (parameter == "side") return configuration.side;
    if (parameter == "diagonal") return configuration.diagonal;
    throw std::logic_error("no enumeration " + parameter);
}

inline size_t parameterIndex(const Routine& routine, const std::string& parameter)
{
    const auto found = std::find(routine.parameters.begin(), routine.parameters.end(), parameter);
    if (found == routine.parameters.end())
    {
        throw std::logic_error(routine.name + " has no parameter " + parameter);
    }
    return static_cast<size_t>(found - routine.parameters.begin());
}

// Pseudo-random components in [0.5, 1.5], the same for the same seed everywhere: no zeros, no
// signs to cancel, and small triangular solves stay finite.
template <typename Component>
std::vector<Component> pseudoRandomComponents(size_t count, uint32_t seed)
{
    std::vector<Component> components(count);
    uint32_t state = seed;
    std::generate(components.begin(), components.end(), [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<Component>(0.5 + static_cast<double>(state >> 8) / static_cast<double>(1u << 24));
    });
    return components;
}

inline uint32_t seedOf(const std::string& text)
{
    uint32_t hash = 2166136261u;
    for (char c : text)
    {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

template <typename Component>
std::vector<unsigned char> asBytes(const std::vector<Component>& components)
{
    const auto* first = reinterpret_cast<const unsigned char*>(components.data());
    return std::vector<unsigned char>(first, first + components.size() * sizeof(Component));
}

// The bytes of chosen buffers, by parameter name; the others hold BUFFER_ELEMENTS elements.
using BufferBytes = std::map<std::string, size_t>;

// One device buffer per buffer parameter of a routine, filled with data derived from the
// parameter's name: two sets for the same routine start out equal. With a fence, each buffer lies
// between margins that hold its sentinel.
class BufferSet
{
public:
    // Each buffer holds `elements` elements, but those whose bytes are chosen.
    explicit BufferSet(const Routine& routine, std::optional<Fence> fence = std::nullopt,
                       size_t elements = BUFFER_ELEMENTS, const BufferBytes& bytes = {})
        : type_(elementTypeOf(routine.name))
    {
        for (size_t index = 0; index < routine.parameters.size(); ++index)
        {
            if (routine.kinds[index] == ParameterKind::Buffer)
            {
                const std::string& parameter = routine.parameters[index];
                const auto chosen = bytes.find(parameter);
                std::vector<unsigned char> initial =
                    initialContents(parameter, chosen == bytes.end() ? elements * elementBytes(type_) : chosen->second);
                DeviceBuffer device = fence ? DeviceBuffer(initial.data(), initial.size(), *fence)
                                            : DeviceBuffer(initial.data(), initial.size());
                buffers_.push_back({parameter, std::move(initial), std::move(device)});
            }
        }
    }

    ElementType type() const { return type_; }

    std::vector<std::string> names() const
    {
        std::vector<std::string> names;
        for (const auto& buffer : buffers_) names.push_back(buffer.parameter);
        return names;
    }

    cl_mem handle(const std::string& parameter) const { return named(parameter).device.handle(); }
    const std::vector<unsigned char>& initial(const std::string& parameter) const { return named(parameter).initial; }
    std::vector<unsigned char> read(const std::string& parameter) const { return named(parameter).device.read(); }
    std::vector<unsigned char> readWithMargins(const std::string& parameter) const
    {
        return named(parameter).device.readWithMargins();
    }

    bool marginsIntact() const
    {
        return std::all_of(buffers_.begin(), buffers_.end(),
                           [](const NamedBuffer& buffer) { return buffer.device.marginsIntact(); });
    }

    // Every buffer holds what it held at the start, and its margins their sentinel.
    bool untouched() const
    {
        return marginsIntact() && std::all_of(buffers_.begin(), buffers_.end(), [](const NamedBuffer& buffer) {
                   return buffer.device.read() == buffer.initial;
               });
    }

private:
    struct NamedBuffer
    {
        std::string parameter;
        std::vector<unsigned char> initial;
        DeviceBuffer device;
    };

    std::vector<unsigned char> initialContents(const std::string& parameter, size_t bytes) const
    {
        const size_t componentBytes = isSingle(type_) ? sizeof(float) : sizeof(double);
        const size_t components = (bytes + componentBytes - 1) / componentBytes;
        std::vector<unsigned char> contents =
            isSingle(type_) ? asBytes(pseudoRandomComponents<float>(components, seedOf(parameter)))
                            : asBytes(pseudoRandomComponents<double>(components, seedOf(parameter)));
        contents.resize(bytes);
        return contents;
    }

    const NamedBuffer& named(const std::string& parameter) const
    {
        for (const auto& buffer : buffers_)
        {
            if (buffer.parameter == parameter) return buffer;
        }
        throw std::logic_error("no buffer " + parameter);
    }

    ElementType type_;
    std::vector<NamedBuffer> buffers_;
};

// The transposes that BLAS allows: symmetric complex updates take no conjugate transpose, Hermitian
// ones no plain transpose; for the rest the configuration's transpose stands.
inline int validTranspose(const Routine& routine, int requested)
{
    const std::string stem = routineStem(routine.name);
    if ((stem == "herk" || stem == "her2k") && requested == CLBlastTransposeYes) return CLBlastTransposeConjugate;
    if ((stem == "syrk" || stem == "syr2k") && isComplex(elementTypeOf(routine.name)) && requested == CLBlastTransposeConjugate)
        return CLBlastTransposeYes;
    return requested;
}

// Valid arguments for the routine in one configuration, one per parameter; the queue and the event
// are RoutineCall's.
inline std::vector<NativeValue> validArguments(const Routine& routine, const Configuration& configuration,
                                               const BufferSet& buffers)
{
    std::vector<NativeValue> values(routine.parameters.size());
    for (size_t index = 0; index < values.size(); ++index)
    {
        const std::string& parameter = routine.parameters[index];
        NativeValue& value = values[index];
        switch (routine.kinds[index])
        {
        case ParameterKind::Enumeration:
        {
            const int enumeration = enumerationArgument(parameter, configuration);
            value.integer = parameter.find("transpose") != std::string::npos ? validTranspose(routine, enumeration)
                                                                              : enumeration;
            break;
        }
        case ParameterKind::Size: value.integer = sizeArgument(parameter); break;
        case ParameterKind::Float:
        case ParameterKind::Double:
        case ParameterKind::ComplexFloat:
        case ParameterKind::ComplexDouble:
            value.real = scalarArgument(parameter).real;
            value.imaginary = scalarArgument(parameter).imaginary;
            break;
        case ParameterKind::Buffer: value.pointer = buffers.handle(parameter); break;
        case ParameterKind::Queue:
        case ParameterKind::Event:
        case ParameterKind::Device: break;
        }
    }
    return values;
}

// Sizes, offsets or increments by parameter name.
using Sizes = std::vector<std::pair<std::string, int64_t>>;

// The valid arguments of a configuration, the first by default, with some sizes replaced.
inline std::vector<NativeValue> validArgumentsWith(const Routine& routine, const BufferSet& buffers, const Sizes& sizes,
                                                   const Configuration& configuration = configurations().front())
{
    std::vector<NativeValue> values = validArguments(routine, configuration, buffers);
    for (const auto& [parameter, value] : sizes)
    {
        values[parameterIndex(routine, parameter)].integer = value;
    }
    return values;
}

// CLBlast 1.5.3 answers CLBlastNotImplemented (-1024), before it tests any argument, for the Givens
// rotations (rotg, rotmg, rot, rotm) and for the banded and packed triangular solves.
inline bool isUnimplementedInCLBlast(const std::string& stem)
{
    static const std::set<std::string> unimplemented = {"rotg", "rotmg", "rot", "rotm", "tbsv", "tpsv"};
    return unimplemented.count(stem) != 0;
}

// One call of a routine with fixed arguments, through Java or directly on the test queue. The Java
// arguments are local references of the caller's frame; the direct call's queue and event
// pointers point into this object. Events that a call produced and nobody waited for are released
// with it.
class RoutineCall
{
public:
    enum class JavaEvent
    {
        Object,
        Null
    };

    RoutineCall(JNIEnv* env, const Routine& routine, std::vector<NativeValue> values,
                JavaEvent javaEvent = JavaEvent::Object)
        : env_(env), routine_(routine), native_(std::move(values)), java_(native_.size())
    {
        for (size_t index = 0; index < native_.size(); ++index)
        {
            NativeValue& value = native_[index];
            jvalue& java = java_[index];
            switch (routine.kinds[index])
            {
            case ParameterKind::Enumeration: java.i = static_cast<jint>(value.integer); break;
            case ParameterKind::Size: java.j = value.integer; break;
            case ParameterKind::Float: java.f = static_cast<jfloat>(value.real); break;
            case ParameterKind::Double: java.d = value.real; break;
            case ParameterKind::ComplexFloat:
                java.l = newFloatArray(env, {static_cast<jfloat>(value.real), static_cast<jfloat>(value.imaginary)});
                break;
            case ParameterKind::ComplexDouble: java.l = newDoubleArray(env, {value.real, value.imaginary}); break;
            case ParameterKind::Buffer: java.l = newHandleObject(env, "org/zelk/cl_mem", handleBits(value.pointer)); break;
            case ParameterKind::Device:
                java.l = newHandleObject(env, "org/zelk/cl_device_id", handleBits(value.pointer));
                break;
            case ParameterKind::Queue:
                value.pointer = &queue_;
                java.l = newHandleObject(env, "org/zelk/cl_command_queue", handleBits(queue_));
                break;
            case ParameterKind::Event:
                value.pointer = &directEvent_;
                javaEvent_ = javaEvent == JavaEvent::Object ? newHandleObject(env, "org/zelk/cl_event", EVENT_SENTINEL)
                                                            : nullptr;
                java.l = javaEvent_;
                break;
            }
        }
    }

    ~RoutineCall()
    {
        for (cl_event event : {directEvent_, javaEventHandle()})
        {
            if (event != nullptr && event != handleFromBits<cl_event>(EVENT_SENTINEL))
            {
                clReleaseEvent(event);
            }
        }
    }

    RoutineCall(const RoutineCall&) = delete;
    RoutineCall& operator=(const RoutineCall&) = delete;

    jint throughJava() const { return routine_.callThroughJava(env_, java_); }
    jint throughExported() const { return routine_.callExported(env_, clblastClass(), java_); }
    CLBlastStatusCode direct() const { return routine_.callDirect(native_); }

    const std::vector<jvalue>& javaArguments() const { return java_; }
    jobject javaEvent() const { return javaEvent_; }
    jlong javaEventPointer() const { return javaEvent_ == nullptr ? 0 : nativePointerOf(env_, javaEvent_); }
    cl_event directEvent() const { return directEvent_; }

    // Waits for the event of either side and releases it; throws when the Java event object was
    // never written or OpenCL refuses the event.
    void finishJava()
    {
        if (javaEventPointer() == EVENT_SENTINEL)
        {
            throw std::logic_error("the Java event object still holds the sentinel");
        }
        const cl_event event = javaEventHandle();
        if (javaEvent_ != nullptr) setNativePointerField(env_, javaEvent_, 0);
        waitAndRelease(event);
    }

    void finishDirect() { waitAndRelease(std::exchange(directEvent_, nullptr)); }

private:
    cl_event javaEventHandle() const { return handleFromBits<cl_event>(javaEventPointer()); }

    JNIEnv* env_;
    const Routine& routine_;
    cl_command_queue queue_ = testDevice().queue;
    cl_event directEvent_ = nullptr;
    jobject javaEvent_ = nullptr;
    std::vector<NativeValue> native_;
    std::vector<jvalue> java_;
};

#endif
