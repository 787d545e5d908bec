/*
 * Opens one OpenCL device, context and command queue for the whole process, and wraps buffers made
 * on that context. A DeviceBuffer is either a plain buffer, or, given a Fence, a sub-buffer placed
 * at an aligned origin inside a larger buffer whose margins hold the sentinel byte, so that
 * marginsIntact can spot writes outside it. Reads and writes block on the shared queue. Every
 * OpenCL failure becomes a std::runtime_error through check.
 */
#include "TestOpenCL.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

namespace
{
// Turns any status other than CL_SUCCESS into an exception naming the call and the code, e.g.
// "clCreateBuffer failed with -61".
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
    // Asks for one entry only, so the first platform and its first device of any type are taken.
    check(clGetPlatformIDs(1, &opened.platform, nullptr), "clGetPlatformIDs");
    check(clGetDeviceIDs(opened.platform, CL_DEVICE_TYPE_ALL, 1, &opened.device, nullptr), "clGetDeviceIDs");
    cl_int status = CL_SUCCESS;
    opened.context = clCreateContext(nullptr, 1, &opened.device, nullptr, nullptr, &status);
    check(status, "clCreateContext");
    // Properties 0 give an in-order queue, so a blocking read sees the results of every command
    // enqueued before it.
    opened.queue = clCreateCommandQueue(opened.context, opened.device, 0, &status);
    check(status, "clCreateCommandQueue");
    return opened;
}
}

const TestDevice& testDevice()
{
    // Opened on the first call. If openDevice throws, the static stays uninitialised and the next
    // call tries again.
    static const TestDevice device = openDevice();
    return device;
}

DeviceBuffer::DeviceBuffer(size_t bytes) : bytes_(bytes)
{
    cl_int status = CL_SUCCESS;
    // A size of 0 makes clCreateBuffer fail, so this throws.
    mem_ = clCreateBuffer(testDevice().context, CL_MEM_READ_WRITE, bytes, nullptr, &status);
    check(status, "clCreateBuffer");
}

DeviceBuffer::DeviceBuffer(const void* data, size_t bytes) : DeviceBuffer(bytes)
{
    // Delegates the creation, then fills all bytes with a blocking write.
    write(data, bytes);
}

// The margin before the buffer is a whole number of the device's base address alignment, which
// a sub-buffer's origin must be; the one after it is as wide.
DeviceBuffer::DeviceBuffer(const void* data, size_t bytes, Fence fence) : bytes_(bytes), sentinel_(fence.sentinel)
{
    constexpr size_t kMargin = 4096;
    cl_uint alignmentBits = 0;
    check(clGetDeviceInfo(testDevice().device, CL_DEVICE_MEM_BASE_ADDR_ALIGN, sizeof(alignmentBits), &alignmentBits,
                          nullptr),
          "clGetDeviceInfo");
    // The device reports its alignment in bits. For example, 1024 bits gives 128 bytes, so origin_
    // = (4096 + 127) / 128 * 128 = 4096. With bytes = 100, enclosingBytes_ = 4096 + 100 + 4096 =
    // 8292.
    const size_t alignment = std::max<size_t>(alignmentBits / 8, 1);
    origin_ = (kMargin + alignment - 1) / alignment * alignment;
    enclosingBytes_ = origin_ + bytes + kMargin;

    // Starts as all sentinel, so with null data the interior keeps the sentinel too.
    std::vector<unsigned char> image(enclosingBytes_, sentinel_);
    if (data != nullptr)
    {
        std::copy_n(static_cast<const unsigned char*>(data), bytes, image.begin() + static_cast<std::ptrdiff_t>(origin_));
    }
    cl_int status = CL_SUCCESS;
    // Filled at creation, without a command on the queue: such buffers are also made in the middle
    // of CLBlast's routines (FencedAllocations.h).
    enclosing_ = clCreateBuffer(testDevice().context, CL_MEM_READ_WRITE | CL_MEM_COPY_HOST_PTR, enclosingBytes_,
                                image.data(), &status);
    check(status, "clCreateBuffer");
    const cl_buffer_region region{origin_, bytes};
    // The region's origin is a multiple of the base address alignment, as a sub-buffer requires.
    mem_ = clCreateSubBuffer(enclosing_, CL_MEM_READ_WRITE, CL_BUFFER_CREATE_TYPE_REGION, &region, &status);
    if (status != CL_SUCCESS)
    {
        // The destructor does not run after a constructor throws, so the enclosing buffer is
        // released here.
        clReleaseMemObject(enclosing_);
        check(status, "clCreateSubBuffer");
    }
}

// Nulls the other object's handles so that its destructor releases nothing.
DeviceBuffer::DeviceBuffer(DeviceBuffer&& other) noexcept
    : mem_(std::exchange(other.mem_, nullptr)), bytes_(std::exchange(other.bytes_, 0)),
      enclosing_(std::exchange(other.enclosing_, nullptr)), origin_(other.origin_),
      enclosingBytes_(other.enclosingBytes_), sentinel_(other.sentinel_)
{
}

DeviceBuffer::~DeviceBuffer()
{
    // Releases the sub-buffer before its parent; a plain buffer has only mem_.
    for (cl_mem mem : {mem_, enclosing_})
    {
        if (mem != nullptr)
        {
            clReleaseMemObject(mem);
        }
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

std::vector<unsigned char> DeviceBuffer::readWithMargins() const
{
    if (enclosing_ == nullptr)
    {
        return read();
    }
    // Reads the whole enclosing buffer, margins at both ends included.
    std::vector<unsigned char> bytes(enclosingBytes_);
    check(clEnqueueReadBuffer(testDevice().queue, enclosing_, CL_TRUE, 0, enclosingBytes_, bytes.data(), 0, nullptr,
                              nullptr),
          "clEnqueueReadBuffer");
    return bytes;
}

bool DeviceBuffer::marginsIntact() const
{
    if (enclosing_ == nullptr)
    {
        return true;
    }
    const std::vector<unsigned char> whole = readWithMargins();
    const auto isSentinel = [this](unsigned char byte) { return byte == sentinel_; };
    const auto inside = whole.begin() + static_cast<std::ptrdiff_t>(origin_);
    // Checks [0, origin_) and [origin_ + bytes_, end); the interior may hold anything.
    return std::all_of(whole.begin(), inside, isSentinel)
        && std::all_of(inside + static_cast<std::ptrdiff_t>(bytes_), whole.end(), isSentinel);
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
