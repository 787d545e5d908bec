#include "TestOpenCL.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

namespace
{
void check(cl_int status, const char* what)
{
    if (status != CL_SUCCESS)
    {
        throw std::runtime_error(std::string(what) + " failed with " + std::to_string(status));
    }
}

TestDevice openDevice()
{
    TestDevice opened;
    check(clGetPlatformIDs(1, &opened.platform, nullptr), "clGetPlatformIDs");
    check(clGetDeviceIDs(opened.platform, CL_DEVICE_TYPE_ALL, 1, &opened.device, nullptr), "clGetDeviceIDs");
    cl_int status = CL_SUCCESS;
    opened.context = clCreateContext(nullptr, 1, &opened.device, nullptr, nullptr, &status);
    check(status, "clCreateContext");
    opened.queue = clCreateCommandQueue(opened.context, opened.device, 0, &status);
    check(status, "clCreateCommandQueue");
    return opened;
}
}

const TestDevice& testDevice()
{
    static const TestDevice device = openDevice();
    return device;
}

DeviceBuffer::DeviceBuffer(size_t bytes) : bytes_(bytes)
{
    cl_int status = CL_SUCCESS;
    mem_ = clCreateBuffer(testDevice().context, CL_MEM_READ_WRITE, bytes, nullptr, &status);
    check(status, "clCreateBuffer");
}

DeviceBuffer::DeviceBuffer(const void* data, size_t bytes) : DeviceBuffer(bytes)
{
    write(data, bytes);
}

DeviceBuffer::DeviceBuffer(DeviceBuffer&& other) noexcept
    : mem_(std::exchange(other.mem_, nullptr)), bytes_(std::exchange(other.bytes_, 0))
{
}

DeviceBuffer::~DeviceBuffer()
{
    if (mem_ != nullptr)
    {
        clReleaseMemObject(mem_);
    }
}

void DeviceBuffer::write(const void* data, size_t bytes) const
{
    check(clEnqueueWriteBuffer(testDevice().queue, mem_, CL_TRUE, 0, bytes, data, 0, nullptr, nullptr),
          "clEnqueueWriteBuffer");
}

std::vector<unsigned char> DeviceBuffer::read() const
{
    std::vector<unsigned char> bytes(bytes_);
    check(clEnqueueReadBuffer(testDevice().queue, mem_, CL_TRUE, 0, bytes_, bytes.data(), 0, nullptr, nullptr),
          "clEnqueueReadBuffer");
    return bytes;
}

void waitAndRelease(cl_event event)
{
    if (event == nullptr)
    {
        return;
    }
    check(clWaitForEvents(1, &event), "clWaitForEvents");
    check(clReleaseEvent(event), "clReleaseEvent");
}
