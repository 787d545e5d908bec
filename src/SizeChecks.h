#ifndef QUARVELIN_SIZECHECKS_H
#define QUARVELIN_SIZECHECKS_H

// CLBlast 1.5.3 tests whether each vector and matrix fits its buffer by computing, in size_t, the
// bytes from the buffer's start to its last element. That arithmetic wraps around 2^64: a negative
// Java long arrives as a size of 2^63 or more, so sizes that no buffer holds can pass its tests, and
// its kernels, which index with signed values, then read and write outside the buffers. A negative
// increment with a large enough offset, on the other hand, walks the vector backwards inside its
// buffer, as in reference BLAS, and CLBlast runs it correctly. Its kernels also compute in 32-bit
// ints: an element at index 2^31 or beyond, or a dimension that large, is reached elsewhere or not at
// all, although a buffer that large passes CLBlast's tests; and their loop counters and the products
// on the way to an index pass 2^31 - 1 earlier still (KernelInts.h).
//
// Where nothing wraps and every int of the kernels fits, CLBlast's tests are exact and the call goes
// to it unchanged: on that ordinary road, sizes all below 2^15 show it at once; larger ones are asked,
// out of line, with an overflow flag per product. Otherwise the call takes the measured road:
// CLBlast's tests are repeated in its order against the buffers' real sizes, and the accesses that its
// kernels would make decide. Where CLBlast would refuse the call before it starts work, it is left to
// answer; where an access falls outside a buffer, the call is refused with the status CLBlast gives
// that buffer when too small, and where an int of the kernels passes 2^31 - 1 with
// CLBlastNotImplemented, before CLBlast is called. The routines that copy x before their kernels always
// take the measured road: whether the device would refuse the copy is for the buffers' sizes to say.
//
// The level-3 routines allocate temporaries of their own after their tests (gemm's padded matrices,
// also inside symm, hemm, trmm and trsm; the rank updates' padded matrices), and CLBlast 1.5.3 ends the
// process where the device refuses one; where the device makes one of more than 2^31 elements, the
// kernels that fill it index past an int. Their sizes follow from CLBlast's own answers to its gemm
// size query, asked only where a bound from the dimensions could pass the device's largest allocation
// or 2^31 elements; those routines go to CLBlast at once only below smaller sizes, under which no
// temporary can pass what every device allocates.

#include <clblast_c.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <tuple>
#include <type_traits>

#include "ConversionsCL.h"
#include "PassedEnumerations.h"

// A size as CLBlast computes it, modulo 2^64, that remembers whether the exact value reached 2^64.
class Span
{
public:
    constexpr Span(size_t value) : value_(value) {}

    constexpr size_t wrapped() const { return value_; }
    constexpr bool overflows() const { return overflows_; }

    friend constexpr Span operator+(Span left, Span right)
    {
        size_t sum = 0;
        const bool carried = __builtin_add_overflow(left.value_, right.value_, &sum);
        return {sum, static_cast<bool>(left.overflows_ | right.overflows_ | carried)};
    }

    friend constexpr Span operator*(Span left, Span right)
    {
        size_t product = 0;
        const bool carried = __builtin_mul_overflow(left.value_, right.value_, &product);
        return {product, static_cast<bool>(left.overflows_ | right.overflows_ | carried)};
    }

    // A value less an amount, such as one less than a dimension that CLBlast may already have tested
    // for zero; below zero counts as an overflow.
    constexpr Span less(size_t amount) const
    {
        return {value_ - amount, static_cast<bool>(overflows_ | (value_ < amount))};
    }

    // Half, as CLBlast halves the wrapped value; where the value wrapped, so does its half times any
    // element size.
    constexpr Span halved() const { return {value_ / 2, overflows_}; }

private:
    constexpr Span(size_t value, bool overflows) : value_(value), overflows_(overflows) {}

    size_t value_;
    bool overflows_ = false;
};

// The elements of a triangle of an n×n matrix packed into n(n+1)/2 elements.
constexpr Span triangle(size_t n) { return (Span(n) * (Span(n) + 1)).halved(); }

// The elements CLBlast counts from a buffer's start: a vector of n elements inc apart after offset,
// and `two` runs of `one` elements, ld apart, after offset.
constexpr Span vectorSpan(size_t n, size_t offset, size_t inc) { return Span(n).less(1) * inc + 1 + offset; }
constexpr Span matrixSpan(Span one, Span two, size_t offset, size_t ld) { return Span(ld) * two.less(1) + one + offset; }

// What CLBlast reports of one operand: no valid buffer, a buffer too small, a zero increment or a
// leading dimension too small.
struct Operand
{
    CLBlastStatusCode invalid;
    CLBlastStatusCode tooSmall;
    CLBlastStatusCode badStride;
};

inline constexpr Operand matrixA{CLBlastInvalidMatrixA, CLBlastInsufficientMemoryA, CLBlastInvalidLeadDimA};
inline constexpr Operand matrixB{CLBlastInvalidMatrixB, CLBlastInsufficientMemoryB, CLBlastInvalidLeadDimB};
inline constexpr Operand matrixC{CLBlastInvalidMatrixC, CLBlastInsufficientMemoryC, CLBlastInvalidLeadDimC};
inline constexpr Operand vectorX{CLBlastInvalidVectorX, CLBlastInsufficientMemoryX, CLBlastInvalidIncrementX};
inline constexpr Operand vectorY{CLBlastInvalidVectorY, CLBlastInsufficientMemoryY, CLBlastInvalidIncrementY};
inline constexpr Operand resultScalar{CLBlastInvalidVectorScalar, CLBlastInsufficientMemoryScalar, CLBlastSuccess};

// The memory of an operand: the caller's buffer, measured only on the measured road, or the copy that
// CLBlast makes of one, whose size CLBlast chose.
class Memory
{
public:
    Memory(cl_mem buffer) : buffer_(buffer) {}
    static Memory ofBytes(size_t bytes) { return Memory(nullptr, bytes); }

    // false where OpenCL has no buffer of that handle, as CLBlast finds out.
    bool measure(size_t& bytes) const
    {
        if (isCopy_)
        {
            bytes = bytes_;
            return true;
        }
        return clGetMemObjectInfo(buffer_, CL_MEM_SIZE, sizeof(bytes), &bytes, nullptr) == CL_SUCCESS;
    }

private:
    Memory(cl_mem buffer, size_t bytes) : buffer_(buffer), bytes_(bytes), isCopy_(true) {}

    cl_mem buffer_;
    size_t bytes_ = 0;
    bool isCopy_ = false;
};

// Element indices from here on pass the int that CLBlast's kernels take them in; so do dimensions.
constexpr size_t kernelIndexLimit = size_t{1} << 31;

// The largest value of the kernels' ints.
constexpr size_t kernelIntMax = kernelIndexLimit - 1;

constexpr bool fitsKernelInt(Span value) { return !value.overflows() && value.wrapped() <= kernelIntMax; }

// The work-groups of CLBlast's tuning where the device is not asked: larger than any device's here
// (pocl's 4096, GPUs' 1024, CPUs' 8192 at most). The device is asked where the kernels' ints of a call
// with work-groups this large could pass 2^31 - 1.
constexpr size_t assumedLargestWorkGroup = size_t{1} << 14;

// What every OpenCL device of the full profile allocates in one buffer, at least.
constexpr size_t guaranteedAllocation = size_t{128} << 20;

// CLBlast's gemm size query for the element type.
template <typename Element>
constexpr auto gemmTempBufferSize()
{
    if constexpr (std::is_same_v<Element, float>) return &CLBlastSGemmTempBufferSize;
    else if constexpr (std::is_same_v<Element, double>) return &CLBlastDGemmTempBufferSize;
    else if constexpr (std::is_same_v<Element, cl_float2>) return &CLBlastCGemmTempBufferSize;
    else return &CLBlastZGemmTempBufferSize;
}

// The temporary of one gemm on CLBlast's indirect road: a single buffer, allocated after all of gemm's
// tests and before its first kernel, of A, B and C padded to tiles, each where the kernel cannot take the
// caller's matrix as it is; none on the direct road.
template <typename Element>
struct GemmTemporary
{
    static constexpr size_t elementBytes = sizeof(Element);

    // Far above the tiles that CLBlast's gemm tuner tries, which its database holds: a device tuned to
    // tiles larger still would make the bound short.
    static constexpr size_t largestTile = 1024;

    Passed<CLBlastLayout> layout;
    Passed<CLBlastTranspose> a_transpose;
    Passed<CLBlastTranspose> b_transpose;
    size_t m, n, k, a_offset, a_ld, b_offset, b_ld, c_offset, c_ld;

    // All three matrices padded by the largest tile.
    static constexpr Span boundBytes(size_t m, size_t n, size_t k)
    {
        const Span paddedM = Span(m) + (largestTile - 1);
        const Span paddedN = Span(n) + (largestTile - 1);
        const Span paddedK = Span(k) + (largestTile - 1);
        return (paddedM * paddedK + paddedK * paddedN + paddedM * paddedN) * sizeof(Element);
    }
    Span boundBytes() const { return boundBytes(m, n, k); }

    // CLBlast's own size, which runs none of gemm's tests; false where CLBlast cannot answer on the
    // queue, as the routine then cannot either, before it allocates.
    bool bytes(cl_command_queue* queue, size_t& bytes) const
    {
        return passed(gemmTempBufferSize<Element>())(layout, a_transpose, b_transpose, m, n, k, a_offset, a_ld,
                   b_offset, b_ld, c_offset, c_ld, queue, &bytes) == CLBlastSuccess;
    }

    template <typename Visit>
    bool any(Visit&& visit) const { return visit(*this); }
};

// Below this, every size of a routine that allocates temporaries keeps them under what every device
// allocates, whatever the tiles.
constexpr size_t smallTemporarySizes = size_t{1} << 9;
static_assert(!GemmTemporary<cl_double2>::boundBytes(smallTemporarySizes - 1, smallTemporarySizes - 1,
                                                     smallTemporarySizes - 1).overflows()
              && GemmTemporary<cl_double2>::boundBytes(smallTemporarySizes - 1, smallTemporarySizes - 1,
                                                       smallTemporarySizes - 1).wrapped() <= guaranteedAllocation);

// What the queue's device allows: its largest buffer, and its largest work-group, each asked of OpenCL
// once, and only where a bound needs it.
class DeviceLimits
{
public:
    explicit DeviceLimits(cl_command_queue* queue) : queue_(queue) {}

    // Whether the device refuses a buffer of these bytes.
    bool refuses(size_t bytes) { return bytes > largestAllocation(); }

    // Whether the kernels' ints of a call stay below 2^31 for every tuning the device launches: with the
    // assumed work-groups first, and only where that passes the edge, with the device's own.
    template <typename KernelInts>
    bool holds(const KernelInts& ints)
    {
        return fitsKernelInt(ints.largest(assumedLargestWorkGroup)) || fitsKernelInt(ints.largest(largestWorkGroup()));
    }

    // What becomes of CLBlast's temporaries, in its order: CLBlastInvalidBufferSize for the first one the
    // device refuses, CLBlastNotImplemented for one of more than 2^31 elements, whose last index the
    // kernels that fill it pass an int with. A bound within both limits answers for all of them; past
    // it, each temporary's own bound, and CLBlast's size where that could pass them.
    template <typename Temporaries>
    CLBlastStatusCode temporaries(const Temporaries& temporaries)
    {
        if (fits(temporaries.boundBytes(), Temporaries::elementBytes) || largestAllocation() == SIZE_MAX)
        {
            return CLBlastSuccess;
        }
        CLBlastStatusCode status = CLBlastSuccess;
        temporaries.any([&](const auto& temporary) {
            size_t bytes = 0;
            if (fits(temporary.boundBytes(), Temporaries::elementBytes) || !temporary.bytes(queue_, bytes))
            {
                return false;
            }
            if (refuses(bytes)) status = CLBlastInvalidBufferSize;
            else if (bytes / Temporaries::elementBytes > kernelIndexLimit) status = CLBlastNotImplemented;
            return status != CLBlastSuccess;
        });
        return status;
    }

private:
    bool fits(Span bytes, size_t elementBytes)
    {
        return !bytes.overflows() && bytes.wrapped() / elementBytes <= kernelIndexLimit
            && (bytes.wrapped() <= guaranteedAllocation || !refuses(bytes.wrapped()));
    }

    // SIZE_MAX where OpenCL does not answer: CLBlast then fails on the queue before it allocates.
    size_t largestAllocation() { return asked<cl_ulong>(CL_DEVICE_MAX_MEM_ALLOC_SIZE, largestAllocation_); }

    // SIZE_MAX where OpenCL does not answer, which no bound holds with.
    size_t largestWorkGroup() { return asked<size_t>(CL_DEVICE_MAX_WORK_GROUP_SIZE, largestWorkGroup_); }

    template <typename Value>
    size_t asked(cl_device_info parameter, std::optional<size_t>& answer)
    {
        if (!answer)
        {
            Value value{};
            answer = device() != nullptr
                          && clGetDeviceInfo(device_, parameter, sizeof(value), &value, nullptr) == CL_SUCCESS
                       ? static_cast<size_t>(value)
                       : SIZE_MAX;
        }
        return *answer;
    }

    cl_device_id device()
    {
        if (!deviceAsked_)
        {
            deviceAsked_ = true;
            if (queue_ == nullptr
                || clGetCommandQueueInfo(*queue_, CL_QUEUE_DEVICE, sizeof(device_), &device_, nullptr) != CL_SUCCESS)
            {
                device_ = nullptr;
            }
        }
        return device_;
    }

    cl_command_queue* queue_;
    bool deviceAsked_ = false;
    cl_device_id device_ = nullptr;
    std::optional<size_t> largestAllocation_;
    std::optional<size_t> largestWorkGroup_;
};

// The ordinary road: finds out, at the cost of an overflow flag per product, whether CLBlast's size
// arithmetic wraps anywhere in the call or an index reaches past the kernels' int. Where neither
// does, CLBlast's own tests are exact and its kernels index correctly. A span of bytes that wraps
// counts more than 2^31 elements whatever their size, so counting elements finds both.
class SpanFinder
{
public:
    explicit SpanFinder(cl_command_queue* queue) : limits_(queue) {}

    SpanFinder& dimensions(std::initializer_list<size_t> dimensions)
    {
        for (size_t dimension : dimensions) mustMeasure_ |= dimension >= kernelIndexLimit;
        return *this;
    }
    SpanFinder& vector(Memory, size_t n, size_t offset, size_t inc, const Operand&)
    {
        return spans(vectorSpan(n, offset, inc));
    }
    SpanFinder& matrix(Memory, Span one, Span two, size_t offset, size_t ld, const Operand&)
    {
        return spans(matrixSpan(one, two, offset, ld));
    }
    SpanFinder& packed(Memory, size_t n, size_t offset, const Operand&) { return spans(triangle(n) + offset); }
    SpanFinder& scalar(Memory, size_t offset) { return spans(Span(offset) + 1); }
    SpanFinder& index(Memory, size_t offset) { return spans(Span(offset) + 1); }
    SpanFinder& work() { return *this; }

    // Where nothing wraps, CLBlast's copies of a tested matrix and its square k×k buffers are no larger
    // than a matrix the device holds, and their indices no larger than that matrix's, which fit an int.
    // trsm's A_inv, k rounded up to 16 times 16 elements, is no larger than A's k×k from k = 23 on; below
    // that it holds 512 elements at most, which every device makes.
    Memory copyOf(Memory source, Span) { return source; }
    SpanFinder& allocation(Span) { return *this; }

    template <typename Temporaries>
    SpanFinder& temporaries(const Temporaries& temporaries)
    {
        mustMeasure_ = mustMeasure_ || limits_.temporaries(temporaries) != CLBlastSuccess;
        return *this;
    }

    // The device is left to the measured road, which also asks it.
    template <typename KernelInts>
    SpanFinder& kernelInts(const KernelInts& ints)
    {
        mustMeasure_ |= !fitsKernelInt(ints.largest(assumedLargestWorkGroup));
        return *this;
    }

    bool mustMeasure() const { return mustMeasure_; }

private:
    SpanFinder& spans(Span elements)
    {
        mustMeasure_ |= elements.overflows() | (elements.wrapped() > kernelIndexLimit);
        return *this;
    }

    DeviceLimits limits_;
    bool mustMeasure_ = false;
};

// The measured road: CLBlast's tests in its order against the buffers' sizes, and the accesses of its
// kernels. A test that CLBlast fails ends the walk: CLBlast refuses the call there, and is left to
// answer unless an earlier operand already calls for a refusal of ours, which then takes CLBlast's
// status. Work that CLBlast starts between two tests (a kernel) ends the chance that a later refusal
// stops such a call first.
class MeasuredSizes
{
public:
    MeasuredSizes(size_t elementBytes, cl_command_queue* queue) : elementBytes_(elementBytes), limits_(queue)
    {
        // CLBlast sets up a routine on the queue's device before it tests anything.
        cl_context context = nullptr;
        if (queue == nullptr
            || clGetCommandQueueInfo(*queue, CL_QUEUE_CONTEXT, sizeof(context), &context, nullptr) != CL_SUCCESS)
        {
            refusedByCLBlast(CLBlastInvalidCommandQueue);
        }
    }

    MeasuredSizes& dimensions(std::initializer_list<size_t> dimensions)
    {
        for (size_t dimension : dimensions)
        {
            if (dimension == 0) refusedByCLBlast(CLBlastInvalidDimension);
            dimensionBeyondKernelInt_ |= dimension >= kernelIndexLimit;
        }
        return *this;
    }

    // n elements inc apart after offset; the kernels take inc as a signed value.
    MeasuredSizes& vector(Memory memory, size_t n, size_t offset, size_t inc, const Operand& operand)
    {
        if (decided_) return *this;
        if (inc == 0) return refusedByCLBlast(operand.badStride);
        size_t bytes = 0;
        if (!measure(memory, operand, bytes)) return *this;
        if (!passesCLBlast(vectorSpan(n, offset, inc), bytes, operand, elementBytes_)) return *this;
        return reaching(bytes, n, offset, inc, operand);
    }

    // The accesses alone, where CLBlast works on a vector without testing it.
    MeasuredSizes& reaches(Memory memory, size_t n, size_t offset, size_t inc, const Operand& operand)
    {
        size_t bytes = 0;
        if (decided_ || !measure(memory, operand, bytes)) return *this;
        return reaching(bytes, n, offset, inc, operand);
    }

    // `two` runs of `one` elements, ld apart, after offset.
    MeasuredSizes& matrix(Memory memory, Span one, Span two, size_t offset, size_t ld, const Operand& operand)
    {
        if (decided_) return *this;
        if (ld < one.wrapped()) return refusedByCLBlast(operand.badStride);
        return fits(memory, matrixSpan(one, two, offset, ld), operand, elementBytes_);
    }

    // A triangle of an n×n matrix packed into n(n+1)/2 elements.
    MeasuredSizes& packed(Memory memory, size_t n, size_t offset, const Operand& operand)
    {
        return fits(memory, triangle(n) + offset, operand, elementBytes_);
    }

    // One result element (a dot product, a norm, a sum) after offset.
    MeasuredSizes& scalar(Memory memory, size_t offset)
    {
        return fits(memory, Span(offset) + 1, resultScalar, elementBytes_);
    }

    // One index (CLBlast's unsigned int) after offset.
    MeasuredSizes& index(Memory memory, size_t offset)
    {
        return fits(memory, Span(offset) + 1, resultScalar, sizeof(unsigned int));
    }

    // A kernel runs here: what the operands tested so far reach, and the ints of the kernels declared so
    // far, are settled first. A dimension past an int is not: a kernel that loops over it reaches an
    // index past an int in an operand it uses.
    MeasuredSizes& work()
    {
        if (!decided_ && accessRefusal() != CLBlastSuccess) decide(accessRefusal());
        return *this;
    }

    // CLBlast allocates a buffer of the first `elements` (wrapped) of a buffer and copies them into
    // it, before any kernel. The copy's status stands whatever an earlier operand reaches, since no
    // kernel has run yet. It is decided here, not left to OpenCL: implementations differ on a copy
    // past the end of a sub-buffer, and a refused allocation ends the process, since CLBlast 1.5.3
    // throws again while it cleans up.
    Memory copyOf(Memory source, Span elements)
    {
        const size_t bytes = elements.wrapped() * elementBytes_;
        if (!decided_)
        {
            size_t sourceBytes = 0;
            const bool sourceMeasured = source.measure(sourceBytes);
            // No larger than a buffer the device already holds: the allocation and the copy succeed.
            if (!sourceMeasured || bytes == 0 || bytes > sourceBytes)
            {
                decide(copyRefusal(elements.wrapped(), sourceMeasured));
            }
        }
        return Memory::ofBytes(bytes);
    }

    // CLBlast allocates a buffer of `elements` for itself (none for no elements) before its next kernel.
    // The device's refusal stands as the copy's does.
    MeasuredSizes& allocation(Span elements)
    {
        if (!decided_ && refusesAllocation(elements.wrapped())) decide(CLBlastInvalidBufferSize);
        return *this;
    }

    // CLBlast's temporaries; where the device refuses one, its status stands as an allocation's. One of
    // more than 2^31 elements is filled by kernels, whose ints it passes.
    template <typename Temporaries>
    MeasuredSizes& temporaries(const Temporaries& temporaries)
    {
        if (decided_) return *this;
        const CLBlastStatusCode status = limits_.temporaries(temporaries);
        if (status == CLBlastInvalidBufferSize) decide(status);
        passesKernelInt_ |= status == CLBlastNotImplemented;
        return *this;
    }

    // The ints of the kernels that run from here on (KernelInts.h).
    template <typename KernelInts>
    MeasuredSizes& kernelInts(const KernelInts& ints)
    {
        if (!decided_ && !limits_.holds(ints)) passesKernelInt_ = true;
        return *this;
    }

    // CLBlastSuccess where the call goes to CLBlast.
    CLBlastStatusCode verdict() const { return decided_ ? verdict_ : ownRefusal(); }

private:
    MeasuredSizes& reaching(size_t bytes, size_t n, size_t offset, size_t inc, const Operand& operand)
    {
        if (n == 0) return *this;
        const __int128 reach = static_cast<__int128>(n - 1) * static_cast<int64_t>(inc);
        const __int128 first = static_cast<__int128>(offset) + (reach < 0 ? reach : 0);
        const __int128 last = static_cast<__int128>(offset) + (reach > 0 ? reach : 0);
        if (first < 0 || (last + 1) * static_cast<__int128>(elementBytes_) > static_cast<__int128>(bytes))
        {
            outside(operand.tooSmall);
        }
        passesKernelInt_ |= last >= static_cast<__int128>(kernelIndexLimit);
        return *this;
    }

    MeasuredSizes& fits(Memory memory, Span elements, const Operand& operand, size_t elementBytes)
    {
        if (decided_) return *this;
        size_t bytes = 0;
        if (measure(memory, operand, bytes) && passesCLBlast(elements, bytes, operand, elementBytes))
        {
            if ((elements * elementBytes).overflows()) outside(operand.tooSmall);
            passesKernelInt_ |= elements.wrapped() > kernelIndexLimit;
        }
        return *this;
    }

    bool measure(const Memory& memory, const Operand& operand, size_t& bytes)
    {
        if (memory.measure(bytes)) return true;
        refusedByCLBlast(operand.invalid);
        return false;
    }

    // CLBlast's own test, in its wrapping arithmetic.
    bool passesCLBlast(Span elements, size_t bytes, const Operand& operand, size_t elementBytes)
    {
        if ((elements * elementBytes).wrapped() <= bytes) return true;
        refusedByCLBlast(operand.tooSmall);
        return false;
    }

    // A buffer the device does not make: too large, or bytes that wrap to none.
    bool refusesAllocation(size_t elements)
    {
        const size_t bytes = elements * elementBytes_;
        return elements != 0 && (bytes == 0 || limits_.refuses(bytes));
    }

    // What OpenCL answers CLBlast's allocation and copy, in that order: a buffer the device does not
    // make, none at all for no elements, which no copy goes into, no source to copy from, or a copy
    // past the end of the source.
    CLBlastStatusCode copyRefusal(size_t elements, bool sourceMeasured)
    {
        if (refusesAllocation(elements)) return CLBlastInvalidBufferSize;
        if (elements == 0 || !sourceMeasured) return CLBlastInvalidMemObject;
        return CLBlastInvalidValue;
    }

    // A refusal of ours for what the kernels reach: the first operand whose accesses fall outside its
    // buffer; failing that, an int of the kernels past 2^31 - 1 (an element index among them), which
    // CLBlast cannot carry out.
    CLBlastStatusCode accessRefusal() const
    {
        if (outside_ != CLBlastSuccess) return outside_;
        return passesKernelInt_ ? CLBlastNotImplemented : CLBlastSuccess;
    }

    // Any refusal of ours, a dimension past the kernels' int last.
    CLBlastStatusCode ownRefusal() const
    {
        const CLBlastStatusCode access = accessRefusal();
        if (access != CLBlastSuccess) return access;
        return dimensionBeyondKernelInt_ ? CLBlastNotImplemented : CLBlastSuccess;
    }

    // CLBlast refuses the call here, before it does anything that reaches outside a buffer; it answers
    // itself unless a refusal of ours is already due, whose call is then not made.
    MeasuredSizes& refusedByCLBlast(CLBlastStatusCode status)
    {
        if (!decided_) decide(ownRefusal() == CLBlastSuccess ? CLBlastSuccess : status);
        return *this;
    }

    void outside(CLBlastStatusCode tooSmall)
    {
        if (outside_ == CLBlastSuccess) outside_ = tooSmall;
    }

    void decide(CLBlastStatusCode verdict)
    {
        decided_ = true;
        verdict_ = verdict;
    }

    size_t elementBytes_;
    DeviceLimits limits_;
    bool decided_ = false;
    CLBlastStatusCode verdict_ = CLBlastSuccess;
    CLBlastStatusCode outside_ = CLBlastSuccess;
    bool passesKernelInt_ = false;
    bool dimensionBeyondKernelInt_ = false;
};

// Shapes whose routine copies x into a buffer it allocates, which x's buffer must be measured for.
template <typename Shape, typename = void>
struct CopiesVector : std::false_type
{
};

template <typename Shape>
struct CopiesVector<Shape, std::void_t<decltype(Shape::copiesVector)>> : std::bool_constant<Shape::copiesVector>
{
};

// Below this, every size, offset, leading dimension and increment of a call keeps CLBlast's spans
// under 2^31 elements: the sizes alone tell that nothing wraps and every index fits an int.
constexpr size_t smallSizes = size_t{1} << 15;

// Shapes whose routine allocates temporaries go to CLBlast at once only below smallTemporarySizes.
template <typename Shape, typename = void>
struct SmallSizesOf : std::integral_constant<size_t, smallSizes>
{
};

template <typename Shape>
struct SmallSizesOf<Shape, std::void_t<decltype(Shape::allocatesTemporaries)>>
    : std::integral_constant<size_t, Shape::allocatesTemporaries ? smallTemporarySizes : smallSizes>
{
};

template <typename Value>
QUARVELIN_ALWAYS_INLINE size_t sizeBits(Value value)
{
    if constexpr (std::is_same_v<Value, size_t>)
    {
        return value;
    }
    else
    {
        return 0;
    }
}

// CLBlast's function behind the checks of its shape. Shape::check takes the checks, the element's
// size and the function's parameters, enumerations in their underlying types.
template <typename Element, typename Shape, auto routine, typename = decltype(routine)>
struct CheckedRoutine;

template <typename Element, typename Shape, auto routine, typename... Parameters>
struct CheckedRoutine<Element, Shape, routine, CLBlastStatusCode (*)(Parameters...)>
{
    QUARVELIN_ALWAYS_INLINE static CLBlastStatusCode call(Passed<Parameters>... arguments)
    {
        if constexpr (CopiesVector<Shape>::value)
        {
            return measuredCall(arguments...);
        }
        else
        {
            if (__builtin_expect((sizeBits(arguments) | ...) < SmallSizesOf<Shape>::value, 1))
            {
                return passed(routine)(arguments...);
            }
            return checkedCall(arguments...);
        }
    }

private:
    // The ordinary road for larger sizes: whether anything wraps or passes an int, without asking
    // OpenCL.
    [[gnu::noinline]] static CLBlastStatusCode checkedCall(Passed<Parameters>... arguments)
    {
        SpanFinder ordinary(queueOf(arguments...));
        Shape::check(ordinary, arguments...);
        if (ordinary.mustMeasure()) return measuredCall(arguments...);
        return passed(routine)(arguments...);
    }

    // Every routine takes its queue second to last.
    static cl_command_queue* queueOf(Passed<Parameters>... arguments)
    {
        return std::get<sizeof...(Parameters) - 2>(std::tie(arguments...));
    }

    [[gnu::noinline]] static CLBlastStatusCode measuredCall(Passed<Parameters>... arguments)
    {
        MeasuredSizes checks(sizeof(Element), queueOf(arguments...));
        Shape::check(checks, arguments...);
        const CLBlastStatusCode refusal = checks.verdict();
        if (refusal != CLBlastSuccess) return refusal;
        return passed(routine)(arguments...);
    }
};

template <typename Element, typename Shape, auto routine>
constexpr auto checked = &CheckedRoutine<Element, Shape, routine>::call;

#endif
