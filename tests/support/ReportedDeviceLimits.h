#ifndef QUARVELIN_TEST_REPORTED_DEVICE_LIMITS_H
#define QUARVELIN_TEST_REPORTED_DEVICE_LIMITS_H

// While an object of this class lives, the Quarvelin library's own queries of its device's largest
// allocation (CL_DEVICE_MAX_MEM_ALLOC_SIZE) get the given answer: a device as small as a test needs,
// without buffers of gigabytes. CLBlast, OpenCL and the test itself still get the device's answer, so
// CLBlast allocates as it always does. The test executable defines clGetDeviceInfo for this, and must
// export it (ENABLE_EXPORTS) so that the library's calls reach it; the caller is told by its address.

#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>

#include <cstddef>

class ReportedAllocationLimit
{
public:
    explicit ReportedAllocationLimit(cl_ulong bytes);
    ~ReportedAllocationLimit();
    ReportedAllocationLimit(const ReportedAllocationLimit&) = delete;
    ReportedAllocationLimit& operator=(const ReportedAllocationLimit&) = delete;

    // How often the library asked for the limit in this object's life.
    size_t queries() const { return queries_; }

    // The library's query, answered as clGetDeviceInfo does.
    cl_int answer(size_t size, void* value, size_t* returnedSize);

private:
    cl_ulong bytes_;
    size_t queries_ = 0;
};

#endif
