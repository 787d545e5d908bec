#include "ReportedDeviceLimits.h"

#include "org_zelk_blast_CLBlast.h"

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>

namespace
{
ReportedAllocationLimit* activeLimit = nullptr;

using GetDeviceInfo = cl_int(CL_API_CALL*)(cl_device_id, cl_device_info, size_t, void*, size_t*);

GetDeviceInfo openclGetDeviceInfo()
{
    static const auto function = reinterpret_cast<GetDeviceInfo>(dlsym(RTLD_NEXT, "clGetDeviceInfo"));
    return function;
}

// The base address of the Quarvelin library, the one the JVM loaded too.
const void* libraryBase()
{
    static const void* base = [] {
        Dl_info info{};
        if (dladdr(reinterpret_cast<const void*>(&Java_org_zelk_blast_CLBlast_setLogLevelNative), &info) == 0)
        {
            throw std::runtime_error("the Quarvelin library is not loaded");
        }
        return static_cast<const void*>(info.dli_fbase);
    }();
    return base;
}

bool calledByLibrary(const void* returnAddress)
{
    Dl_info info{};
    return dladdr(returnAddress, &info) != 0 && info.dli_fbase == libraryBase();
}
}

ReportedAllocationLimit::ReportedAllocationLimit(cl_ulong bytes) : bytes_(bytes)
{
    if (activeLimit != nullptr) throw std::logic_error("reported allocation limits do not nest");
    libraryBase();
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
