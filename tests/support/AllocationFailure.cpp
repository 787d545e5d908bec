/*
 * Replaces the whole global new/delete family with malloc and free plus a per-thread plan. While
 * an AllocationFailure lives, the plan counts each allocation attempt, fails the chosen one (and
 * every later one when failLater is set) and records which successful allocations are not yet
 * freed. The constructor arms the plan, the destructor resets it to its unarmed defaults, and the
 * accessors read its counters. Because the plan is thread_local, only allocations on the
 * constructing thread are counted or failed.
 */
#include "AllocationFailure.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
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
    // The allocations made while armed and not freed. Past the room here they count as outstanding
    // for good: a test sees too many rather than too few.
    void* outstanding[64] = {};
    std::size_t outstandingCount = 0;
    std::size_t untracked = 0;
};

// One plan per thread, so allocations on other threads never see this thread's failure plan.
thread_local FailurePlan plan;

void track(void* memory) noexcept
{
    if (!plan.armed || memory == nullptr)
    {
        return;
    }
    // Once all 64 slots are full, further allocations only raise untracked, which never goes down,
    // so allocationsOutstanding may count too many.
    if (plan.outstandingCount == std::size(plan.outstanding))
    {
        ++plan.untracked;
        return;
    }
    plan.outstanding[plan.outstandingCount++] = memory;
}

void untrack(void* memory) noexcept
{
    // Runs whether armed or not. A pointer that is not in the slots, such as one allocated before
    // arming, is ignored.
    void** const end = plan.outstanding + plan.outstandingCount;
    void** const found = std::find(plan.outstanding, end, memory);
    if (memory != nullptr && found != end)
    {
        *found = end[-1];
        // The last slot fills the freed one, so removal keeps no order but leaves no gap.
        --plan.outstandingCount;
    }
}

void release(void* memory) noexcept
{
    untrack(memory);
    std::free(memory);
}

bool allocationFails() noexcept
{
    if (!plan.armed)
    {
        return false;
    }
    // seen counts every attempt, failed ones included. For example, with failingIndex 2, attempts
    // 0 and 1 succeed and attempt 2 fails; attempt 3 succeeds unless failLater is set.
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
    if (allocationFails())
    {
        return nullptr;
    }
    // malloc(0) may return null, so a zero-size request asks for one byte and a successful new
    // never gives null.
    void* memory = std::malloc(size == 0 ? 1 : size);
    track(memory);
    return memory;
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
    // The members not named here take their defaults, so the slots and counters start empty.
    plan = FailurePlan{true, failLater, false, failingIndex, 0};
}

AllocationFailure::~AllocationFailure()
{
    // Resets to the unarmed defaults, after which nothing is counted, failed or tracked.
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

std::size_t AllocationFailure::allocationsOutstanding() const
{
    // Allocations that did not fit the 64 slots are added in, so the count errs high, never low.
    return plan.outstandingCount + plan.untracked;
}

// The whole family is replaced, deletes included, so that every allocation and its release meet
// in malloc and free (also for AddressSanitizer's pairing checks).
void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void operator delete(void* memory) noexcept { release(memory); }
void operator delete[](void* memory) noexcept { release(memory); }
void operator delete(void* memory, std::size_t) noexcept { release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { release(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { release(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { release(memory); }
