#include "AllocationFailure.h"

#include <cstdlib>
#include <new>

namespace
{
struct FailurePlan
{
    bool armed = false;
    bool failLater = false;
    bool failed = false;
    std::size_t failingIndex = 0;
    std::size_t seen = 0;
};

thread_local FailurePlan plan;

bool allocationFails() noexcept
{
    if (!plan.armed)
    {
        return false;
    }
    const std::size_t index = plan.seen++;
    if (index == plan.failingIndex || (plan.failLater && index > plan.failingIndex))
    {
        plan.failed = true;
        return true;
    }
    return false;
}

void* allocateOrNull(std::size_t size) noexcept
{
    return allocationFails() ? nullptr : std::malloc(size == 0 ? 1 : size);
}

void* allocateOrThrow(std::size_t size)
{
    void* memory = allocateOrNull(size);
    if (memory == nullptr)
    {
        throw std::bad_alloc();
    }
    return memory;
}
}

AllocationFailure::AllocationFailure(std::size_t failingIndex, bool failLater)
{
    plan = FailurePlan{true, failLater, false, failingIndex, 0};
}

AllocationFailure::~AllocationFailure()
{
    plan = FailurePlan{};
}

std::size_t AllocationFailure::allocationsSeen() const
{
    return plan.seen;
}

bool AllocationFailure::failed() const
{
    return plan.failed;
}

// The whole family is replaced, deletes included, so that every allocation and its release meet
// in malloc and free (also for AddressSanitizer's pairing checks).
void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
