#ifndef QUARVELIN_TEST_OPENCL_H
#define QUARVELIN_TEST_OPENCL_H

// The real OpenCL stack of the tests: the first device of the first platform (pocl's CPU device
// here), one context and one in-order queue for the whole process, and buffers that release
// themselves.

#define CL_TARGET_OPENCL_VERSION 120
#include <CL/cl.h>

#include <cstddef>
#include <vector>

struct TestDevice
{
    cl_platform_id platform = nullptr;
    cl_device_id device = nullptr;
    cl_context context = nullptr;
    cl_command_queue queue = nullptr;
};

const TestDevice& testDevice();

// Margins of one sentinel byte around a buffer: the buffer is then a sub-buffer of a larger one, so
// that what a call reads or writes just outside the buffer lands in memory the test owns and sees.
struct Fence
{
    unsigned char sentinel;
};

class DeviceBuffer
{
public:
    explicit DeviceBuffer(size_t bytes);
    DeviceBuffer(const void* data, size_t bytes);
    // Without data, the buffer holds the sentinel as well.
    DeviceBuffer(const void* data, size_t bytes, Fence fence);
    ~DeviceBuffer();
    DeviceBuffer(DeviceBuffer&& other) noexcept;
    DeviceBuffer& operator=(DeviceBuffer&&) = delete;
    DeviceBuffer(const DeviceBuffer&) = delete;
    DeviceBuffer& operator=(const DeviceBuffer&) = delete;

    cl_mem handle() const { return mem_; }
    size_t bytes() const { return bytes_; }
    void write(const void* data, size_t bytes) const;
    std::vector<unsigned char> read() const;
    // The enclosing buffer, margins included; the buffer alone where it has no fence.
    std::vector<unsigned char> readWithMargins() const;
    // Whether both margins still hold nothing but the sentinel.
    bool marginsIntact() const;

    template <typename T>
    std::vector<T> readAs() const
    {
        const std::vector<unsigned char> raw = read();
        std::vector<T> values(raw.size() / sizeof(T));
        std::copy(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(values.size() * sizeof(T)),
                  reinterpret_cast<unsigned char*>(values.data()));
        return values;
    }

private:
    cl_mem mem_ = nullptr;
    size_t bytes_ = 0;
    cl_mem enclosing_ = nullptr;
    size_t origin_ = 0;
    size_t enclosingBytes_ = 0;
    unsigned char sentinel_ = 0;
};

// Waits for an event and releases it; a null event is accepted.
void waitAndRelease(cl_event event);

#endif
