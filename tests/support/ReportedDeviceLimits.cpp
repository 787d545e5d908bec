#include "ReportedDeviceLimits.h"

#include "StandIns.h"

#include <cstring>
#include <stdexcept>

namespace
{
ReportedAllocationLimit* activeLimit = nullptr;

using GetDeviceInfo = cl_int(CL_API_CALL*)(cl_device_id, cl_device_info, size_t, void*, size_t*);

GetDeviceInfo openclGetDeviceInfo()
{
    static const auto function = openclDefinition<GetDeviceInfo>("clGetDeviceInfo");
    return function;
}
}

ReportedAllocationLimit::ReportedAllocationLimit(cl_ulong bytes) : bytes_(bytes)
{
    if (activeLimit != nullptr) throw std::logic_error("reported allocation limits do not nest");
    requireLibraryLoaded();
    activeLimit = this;
}

ReportedAllocationLimit::~ReportedAllocationLimit() { activeLimit = nullptr; }

cl_int ReportedAllocationLimit::answer(size_t size, void* value, size_t* returnedSize)
{
    ++queries_;
    if (returnedSize != nullptr) *returnedSize = sizeof(cl_ulong);
    if (value == nullptr) return CL_SUCCESS;
    if (size < sizeof(cl_ulong)) return CL_INVALID_VALUE;
    std::memcpy(value, &bytes_, sizeof(cl_ulong));
    return CL_SUCCESS;
}

extern "C" CL_API_ENTRY cl_int CL_API_CALL clGetDeviceInfo(cl_device_id device, cl_device_info parameter, size_t size,
                                                           void* value, size_t* returnedSize)
{
    if (activeLimit != nullptr && parameter == CL_DEVICE_MAX_MEM_ALLOC_SIZE
        && calledByLibrary(__builtin_return_address(0)))
    {
        return activeLimit->answer(size, value, returnedSize);
    }
    return openclGetDeviceInfo()(device, parameter, size, value, returnedSize);
}
