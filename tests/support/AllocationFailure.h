#ifndef QUARVELIN_TEST_ALLOCATION_FAILURE_H
#define QUARVELIN_TEST_ALLOCATION_FAILURE_H

#include <cstddef>

// The test executables that link the library's code replace the global operator new and new[]:
// while an AllocationFailure lives, allocation number `failingIndex` (counted from 0) made on this
// thread fails (null from the nothrow forms, std::bad_alloc from the others), and every later one
// too when `failLater`. This reaches every out-of-memory path of the library without exhausting
// the machine.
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
    // Allocations made on this thread since construction that are not freed yet.
    std::size_t allocationsOutstanding() const;
};

#endif
