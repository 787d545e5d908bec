/*
 * Defines clGetMemObjectInfo in the test executable. While a ReportedBufferSizes object is the
 * live scope, a CL_MEM_SIZE query from the library on one of its buffers gets the chosen byte
 * count. Any other query goes to the OpenCL definition.
 */
#include "ReportedBufferSizes.h"

#include "StandIns.h"

#include <cstring>
#include <stdexcept>

namespace
{
// The live scope, set by the constructor and cleared by the destructor.
const ReportedBufferSizes* activeScope = nullptr;

using MemObjectInfo = cl_int(CL_API_CALL*)(cl_mem, cl_mem_info, size_t, void*, size_t*);

MemObjectInfo openclMemObjectInfo()
{
    // Looked up on first use and kept.
    static const auto function = openclDefinition<MemObjectInfo>("clGetMemObjectInfo");
    return function;
}
}

ReportedBufferSizes::ReportedBufferSizes(std::map<cl_mem, size_t> bytes) : bytes_(std::move(bytes))
{
    // An inner scope's destructor would clear the outer one too.
    if (activeScope != nullptr) throw std::logic_error("reported buffer sizes do not nest");
    requireLibraryLoaded();
    activeScope = this;
}

ReportedBufferSizes::~ReportedBufferSizes() { activeScope = nullptr; }

const size_t* ReportedBufferSizes::reported(cl_mem buffer) const
{
    const auto found = bytes_.find(buffer);
    return found == bytes_.end() ? nullptr : &found->second;
}

extern "C" CL_API_ENTRY cl_int CL_API_CALL clGetMemObjectInfo(cl_mem buffer, cl_mem_info name, size_t valueBytes,
                                                              void* value, size_t* returnedBytes)
{
    const size_t* reported = activeScope == nullptr ? nullptr : activeScope->reported(buffer);
    // The return address names the caller; a query that fails any test, a value smaller than
    // size_t included, gets OpenCL's answer.
    if (reported != nullptr && name == CL_MEM_SIZE && valueBytes >= sizeof(size_t) && value != nullptr
        && calledByLibrary(__builtin_return_address(0)))
    {
        std::memcpy(value, reported, sizeof(size_t));
        if (returnedBytes != nullptr) *returnedBytes = sizeof(size_t);
        return CL_SUCCESS;
    }
    return openclMemObjectInfo()(buffer, name, valueBytes, value, returnedBytes);
}
