#ifndef QUARVELIN_TEST_ALLOCATION_FAILURE_H
#define QUARVELIN_TEST_ALLOCATION_FAILURE_H

#include <cstddef>

// The test executables that link the library's code replace the nothrow forms of operator new
// and new[]: while an AllocationFailure lives, the nothrow allocation number `failingIndex`
// (counted from 0) made on this thread returns null, and every later one too when `failLater`.
// The library allocates what it may fail to get with the nothrow forms, so this reaches every
// out-of-memory path without exhausting the machine.
class AllocationFailure
{
public:
    explicit AllocationFailure(std::size_t failingIndex, bool failLater = false);
    ~AllocationFailure();
    AllocationFailure(const AllocationFailure&) = delete;
    AllocationFailure& operator=(const AllocationFailure&) = delete;

    // Nothrow allocations asked for on this thread since construction, failed ones included.
    std::size_t allocationsSeen() const;
    bool failed() const;
};

#endif
