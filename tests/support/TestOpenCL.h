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

class DeviceBuffer
{
public:
    explicit DeviceBuffer(size_t bytes);
    DeviceBuffer(const void* data, size_t bytes);
    ~DeviceBuffer();
    DeviceBuffer(DeviceBuffer&& other) noexcept;
    DeviceBuffer& operator=(DeviceBuffer&&) = delete;
    DeviceBuffer(const DeviceBuffer&) = delete;
    DeviceBuffer& operator=(const DeviceBuffer&) = delete;

    cl_mem handle() const { return mem_; }
    size_t bytes() const { return bytes_; }
    void write(const void* data, size_t bytes) const;
    std::vector<unsigned char> read() const;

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
};

// Waits for an event and releases it; a null event is accepted.
void waitAndRelease(cl_event event);

#endif
