#ifndef QUARVELIN_TEST_FENCED_ALLOCATIONS_H
#define QUARVELIN_TEST_FENCED_ALLOCATIONS_H

// While an object of this class lives, the buffers that CLBlast allocates for itself (its copy of x
// in the triangular routines, the partial results of its reductions) are fenced like the test's own:
// sub-buffers between margins of a sentinel, so that what a routine does outside them shows too. They
// start out zeroed whatever the sentinel: what they hold after a call changes with it only where the
// call read outside a buffer.
// The test executable defines clCreateBuffer for this, and must export it (ENABLE_EXPORTS) so that
// CLBlast's calls reach it; outside such a scope, and for sizes the device may refuse, the call goes
// to OpenCL unchanged.

#include "TestOpenCL.h"

#include <cstddef>
#include <vector>

class FencedAllocations
{
public:
    explicit FencedAllocations(Fence fence);
    ~FencedAllocations();
    FencedAllocations(const FencedAllocations&) = delete;
    FencedAllocations& operator=(const FencedAllocations&) = delete;

    size_t count() const { return buffers_.size(); }
    // The bytes of each buffer allocated in the scope, in order.
    std::vector<size_t> sizes() const;
    bool marginsIntact() const;
    // What each buffer holds, margins aside, in order.
    std::vector<std::vector<unsigned char>> contents() const;

    // A new fenced buffer handed over to the caller, who releases it; null where OpenCL refused it.
    cl_mem allocate(size_t bytes);

private:
    Fence fence_;
    std::vector<DeviceBuffer> buffers_;
};

#endif
