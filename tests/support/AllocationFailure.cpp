#include "AllocationFailure.h"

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

template <void* (*allocateOrThrow)(std::size_t)>
void* allocate(std::size_t size) noexcept
{
    if (plan.armed)
    {
        const std::size_t index = plan.seen++;
        if (index == plan.failingIndex || (plan.failLater && index > plan.failingIndex))
        {
            plan.failed = true;
            return nullptr;
        }
    }
    try
    {
        return allocateOrThrow(size);
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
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

// Only the nothrow forms are replaced. They take their memory from the throwing forms, so the
// standard deletes stay the right match (also for AddressSanitizer's pairing checks).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate<static_cast<void* (*)(std::size_t)>(&::operator new)>(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate<static_cast<void* (*)(std::size_t)>(&::operator new[])>(size);
}
