#ifndef QUARVELIN_TEST_REPORTED_DEVICE_LIMITS_H
#define QUARVELIN_TEST_REPORTED_DEVICE_LIMITS_H

// While an object of these classes lives, the Quarvelin library's own queries of one of its device's
// limits get the given answer: its largest allocation (CL_DEVICE_MAX_MEM_ALLOC_SIZE), a device as small
// as a test needs, without buffers of gigabytes, or as large as none here; its largest work-group
// (CL_DEVICE_MAX_WORK_GROUP_SIZE), which moves where the kernels' loop counters pass an int. CLBlast,
// OpenCL and the test itself still get the device's answer, so CLBlast allocates and launches as it
// always does. The test executable defines clGetDeviceInfo for this, and must export it (ENABLE_EXPORTS)
// so that the library's calls reach it; the caller is told by its address.

#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>

#include <cstddef>
#include <cstdint>

class ReportedDeviceLimit
{
public:
    ~ReportedDeviceLimit();
    ReportedDeviceLimit(const ReportedDeviceLimit&) = delete;
    ReportedDeviceLimit& operator=(const ReportedDeviceLimit&) = delete;

    // How often the library asked for the limit in this object's life.
    size_t queries() const { return queries_; }

    // The library's query, answered as clGetDeviceInfo does.
    cl_int answer(size_t size, void* value, size_t* returnedSize);

protected:
    // The limit's value is 8 bytes wide, as both limits are.
    ReportedDeviceLimit(cl_device_info parameter, uint64_t value);

private:
    cl_device_info parameter_;
    uint64_t value_;
    size_t queries_ = 0;
};

class ReportedAllocationLimit : public ReportedDeviceLimit
{
public:
    explicit ReportedAllocationLimit(cl_ulong bytes) : ReportedDeviceLimit(CL_DEVICE_MAX_MEM_ALLOC_SIZE, bytes) {}
};

class ReportedWorkGroupLimit : public ReportedDeviceLimit
{
public:
    explicit ReportedWorkGroupLimit(size_t workItems) : ReportedDeviceLimit(CL_DEVICE_MAX_WORK_GROUP_SIZE, workItems) {}
};

#endif
