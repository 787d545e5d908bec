/*
 * Defines clCreateBuffer for the executable. While a FencedAllocations lives, qualifying requests
 * on the test device's context are served by DeviceBuffers fenced with the scope's sentinel and
 * kept in the scope, so their margins and contents can be inspected after CLBlast releases them.
 * Every other request goes to OpenCL's own clCreateBuffer, found once through openclDefinition. A
 * global pointer records the single active scope, and a flag sends the DeviceBuffer's own buffer
 * creation past the interception.
 */
#include "FencedAllocations.h"

#include "StandIns.h"

#include <algorithm>
#include <stdexcept>

namespace
{
// At most one scope at a time; the constructor throws on a second.
FencedAllocations* activeScope = nullptr;
// The fenced buffer's own clCreateBuffer goes to OpenCL.
bool allocatingFence = false;

// Far beyond any buffer of CLBlast's in the tests, far below what the device refuses.
constexpr size_t kLargestFenced = size_t{1} << 28;

using CreateBuffer = cl_mem(CL_API_CALL*)(cl_context, cl_mem_flags, size_t, void*, cl_int*);

CreateBuffer openclCreateBuffer()
{
    // Looked up once and cached for every later call.
    static const auto function = openclDefinition<CreateBuffer>("clCreateBuffer");
    return function;
}
}

FencedAllocations::FencedAllocations(Fence fence) : fence_(fence)
{
    if (activeScope != nullptr) throw std::logic_error("fenced allocation scopes do not nest");
    activeScope = this;
}

FencedAllocations::~FencedAllocations() { activeScope = nullptr; }

bool FencedAllocations::marginsIntact() const
{
    return std::all_of(buffers_.begin(), buffers_.end(), [](const DeviceBuffer& buffer) { return buffer.marginsIntact(); });
}

std::vector<std::vector<unsigned char>> FencedAllocations::contents() const
{
    std::vector<std::vector<unsigned char>> contents;
    for (const DeviceBuffer& buffer : buffers_) contents.push_back(buffer.read());
    return contents;
}

std::vector<size_t> FencedAllocations::sizes() const
{
    std::vector<size_t> sizes;
    for (const DeviceBuffer& buffer : buffers_) sizes.push_back(buffer.bytes());
    return sizes;
}

cl_mem FencedAllocations::allocate(size_t bytes)
{
    // Set while the DeviceBuffer creates its own buffer, so that nested clCreateBuffer call goes
    // straight to OpenCL instead of back into this scope. The flag is cleared on both the failure
    // and success paths.
    allocatingFence = true;
    try
    {
        // Filled from zeros, so fenced buffers start zeroed whatever the sentinel.
        const std::vector<unsigned char> zeros(bytes);
        buffers_.emplace_back(zeros.data(), bytes, fence_);
    }
    catch (const std::runtime_error&)
    {
        // A null return makes clCreateBuffer fall back to OpenCL's unfenced buffer.
        allocatingFence = false;
        return nullptr;
    }
    allocatingFence = false;
    // The caller's release leaves the scope's own reference, so the margins can be read afterwards.
    const cl_mem handle = buffers_.back().handle();
    // The extra retain keeps the buffer alive after the caller's release, so the scope can still
    // read its margins and contents.
    clRetainMemObject(handle);
    return handle;
}

extern "C" CL_API_ENTRY cl_mem CL_API_CALL clCreateBuffer(cl_context context, cl_mem_flags flags, size_t size,
                                                          void* hostPointer, cl_int* status)
{
    // Only plain device allocations are fenced: no host pointer, none of the host-pointer flags, a
    // size in (0, kLargestFenced], and the test device's context.
    const bool fenced = activeScope != nullptr && !allocatingFence && hostPointer == nullptr
                     && (flags & (CL_MEM_USE_HOST_PTR | CL_MEM_COPY_HOST_PTR | CL_MEM_ALLOC_HOST_PTR)) == 0
                     && size != 0 && size <= kLargestFenced && context == testDevice().context;
    if (fenced)
    {
        if (const cl_mem buffer = activeScope->allocate(size))
        {
            if (status != nullptr) *status = CL_SUCCESS;
            return buffer;
        }
    }
    return openclCreateBuffer()(context, flags, size, hostPointer, status);
}
