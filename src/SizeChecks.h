#ifndef QUARVELIN_SIZECHECKS_H
#define QUARVELIN_SIZECHECKS_H

// CLBlast 1.5.3 tests whether each vector and matrix fits its buffer by computing, in size_t, the
// bytes from the buffer's start to its last element. That arithmetic wraps around 2^64, so sizes
// that no buffer can hold (a negative Java long arrives as a size of 2^63 or more) can pass its
// test, and its kernels then read and write outside the buffers: corrupted memory, crashes, hangs.
// Before such a call reaches CLBlast, an entry point repeats CLBlast's tests on the sizes alone, in
// CLBlast's order and with its dimensions, but without wrapping. Where a span reaches 2^64 bytes and
// no other test rejects the call before CLBlast starts work, it returns the status that CLBlast
// gives a buffer that is too small; every other call goes to CLBlast unchanged.

#include <clblast_c.h>

#include <cstddef>
#include <initializer_list>
#include <limits>

// A size as CLBlast computes it, modulo 2^64, that remembers whether the exact value reached 2^64.
class Span
{
public:
    constexpr Span(size_t value) : value_(value) {}

    constexpr size_t wrapped() const { return value_; }
    constexpr bool overflows() const { return overflows_; }

    friend constexpr Span operator+(Span left, Span right)
    {
        return {left.value_ + right.value_,
                left.overflows_ || right.overflows_ || right.value_ > maximum - left.value_};
    }

    friend constexpr Span operator*(Span left, Span right)
    {
        return {left.value_ * right.value_, left.overflows_ || right.overflows_
                                                || (left.value_ != 0 && right.value_ > maximum / left.value_)};
    }

    // One less than a dimension that CLBlast has already tested for zero.
    constexpr Span lessOne() const { return {value_ - 1, overflows_ || value_ == 0}; }

private:
    static constexpr size_t maximum = std::numeric_limits<size_t>::max();

    constexpr Span(size_t value, bool overflows) : value_(value), overflows_(overflows) {}

    size_t value_;
    bool overflows_ = false;
};

// CLBlast's tests of one call, in its order. A test rejects the call for certain (CLBlast then
// answers without starting work), passes, or has a span that wraps and so may pass where it must
// not. Work that CLBlast starts between two tests (a kernel, a buffer it allocates) ends the chance
// that a later rejection stops the call first.
class SizeChecks
{
public:
    explicit SizeChecks(size_t elementBytes) : elementBytes_(elementBytes) {}

    SizeChecks& dimensions(std::initializer_list<size_t> dimensions)
    {
        for (size_t dimension : dimensions)
        {
            if (dimension == 0) rejected();
        }
        return *this;
    }

    // x or y: n elements inc apart, after offset.
    SizeChecks& vector(size_t n, size_t offset, size_t inc, CLBlastStatusCode tooSmall)
    {
        if (inc == 0) rejected();
        return spanning(vectorElements(n, offset, inc), elementBytes_, tooSmall);
    }

    // The same for a vector whose buffer CLBlast measures before it starts work that depends on it:
    // where the buffer turns out too small or no buffer, CLBlast rejects the call there.
    SizeChecks& vector(cl_mem buffer, size_t n, size_t offset, size_t inc, CLBlastStatusCode tooSmall)
    {
        vector(n, offset, inc, tooSmall);
        const Span bytes = vectorElements(n, offset, inc) * elementBytes_;
        size_t held = 0;
        if (clGetMemObjectInfo(buffer, CL_MEM_SIZE, sizeof(held), &held, nullptr) != CL_SUCCESS
            || (!bytes.overflows() && bytes.wrapped() > held))
        {
            rejected();
        }
        return *this;
    }

    // A matrix of `two` runs of `one` elements, ld apart, after offset.
    SizeChecks& matrix(Span one, Span two, size_t offset, size_t ld, CLBlastStatusCode tooSmall)
    {
        if (ld < one.wrapped()) rejected();
        return spanning(Span(ld) * two.lessOne() + one + offset, elementBytes_, tooSmall);
    }

    // A triangle of an n×n matrix packed into n(n+1)/2 elements.
    SizeChecks& packed(size_t n, size_t offset, CLBlastStatusCode tooSmall)
    {
        const Span doubled = Span(n) * (Span(n) + 1);
        return spanning(Span(doubled.wrapped() / 2) + offset, elementBytes_, tooSmall, doubled.overflows());
    }

    // One result element (a dot product, a norm, a sum) after offset.
    SizeChecks& scalar(size_t offset) { return spanning(Span(offset) + 1, elementBytes_, CLBlastInsufficientMemoryScalar); }

    // One index (CLBlast's unsigned int) after offset.
    SizeChecks& index(size_t offset)
    {
        return spanning(Span(offset) + 1, sizeof(unsigned int), CLBlastInsufficientMemoryScalar);
    }

    SizeChecks& work()
    {
        if (!decided_ && wrapped_ != CLBlastSuccess) refused(wrapped_);
        return *this;
    }

    // A buffer of `elements` (as CLBlast computes them, wrapped) that CLBlast allocates itself. A
    // refused allocation ends the process, since CLBlast 1.5.3 throws again while it cleans up.
    SizeChecks& allocation(Span elements, size_t largestBytes, CLBlastStatusCode refusedStatus)
    {
        work();
        const size_t bytes = elements.wrapped() * elementBytes_;
        const bool refusedByDevice = bytes > largestBytes || (bytes == 0 && elements.wrapped() != 0);
        if (!decided_ && refusedByDevice) refused(refusedStatus);
        return *this;
    }

    // CLBlastSuccess where the call may go to CLBlast.
    CLBlastStatusCode verdict() const { return decided_ ? refusal_ : wrapped_; }

private:
    static Span vectorElements(size_t n, size_t offset, size_t inc) { return Span(n).lessOne() * inc + 1 + offset; }

    SizeChecks& spanning(Span elements, size_t bytes, CLBlastStatusCode tooSmall, bool overflowed = false)
    {
        if (!decided_ && wrapped_ == CLBlastSuccess && (overflowed || (elements * bytes).overflows()))
        {
            wrapped_ = tooSmall;
        }
        return *this;
    }

    void rejected()
    {
        if (!decided_) refused(CLBlastSuccess);
    }

    void refused(CLBlastStatusCode status)
    {
        decided_ = true;
        refusal_ = status;
    }

    size_t elementBytes_;
    bool decided_ = false;
    CLBlastStatusCode refusal_ = CLBlastSuccess;
    CLBlastStatusCode wrapped_ = CLBlastSuccess;
};

// The largest buffer that the queue's device allocates; no limit where the queue does not say, since
// CLBlast then fails on the queue before it allocates anything.
inline size_t largestAllocation(cl_command_queue* queue)
{
    cl_device_id device = nullptr;
    cl_ulong largest = 0;
    if (queue == nullptr
        || clGetCommandQueueInfo(*queue, CL_QUEUE_DEVICE, sizeof(device), &device, nullptr) != CL_SUCCESS
        || clGetDeviceInfo(device, CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(largest), &largest, nullptr) != CL_SUCCESS)
    {
        return std::numeric_limits<size_t>::max();
    }
    return static_cast<size_t>(largest);
}

// CLBlast's function behind the checks of its shape: Shape::check takes the function's parameters
// and the element size and returns SizeChecks::verdict().
template <typename Element, typename Shape, auto routine, typename = decltype(routine)>
struct CheckedRoutine;

template <typename Element, typename Shape, auto routine, typename... Parameters>
struct CheckedRoutine<Element, Shape, routine, CLBlastStatusCode (*)(Parameters...)>
{
    static CLBlastStatusCode call(Parameters... arguments)
    {
        const CLBlastStatusCode refusal = Shape::check(SizeChecks(sizeof(Element)), arguments...);
        return refusal != CLBlastSuccess ? refusal : routine(arguments...);
    }
};

template <typename Element, typename Shape, auto routine>
constexpr auto checked = &CheckedRoutine<Element, Shape, routine>::call;

#endif
