/*
 * Defines clGetDeviceInfo in the test executable. Each live ReportedDeviceLimit is registered
 * under its parameter, so limits on different parameters may be replaced at once. A library query
 * for a registered parameter is answered and counted by that object; every other query goes to the
 * OpenCL definition.
 */
#include "ReportedDeviceLimits.h"

#include "StandIns.h"

#include <cstring>
#include <map>
#include <stdexcept>

namespace
{
// The limit answered for each parameter, while its object lives.
std::map<cl_device_info, ReportedDeviceLimit*>& activeLimits()
{
    // A function-local static, so the map exists before the first object registers.
    static std::map<cl_device_info, ReportedDeviceLimit*> limits;
    return limits;
}

using GetDeviceInfo = cl_int(CL_API_CALL*)(cl_device_id, cl_device_info, size_t, void*, size_t*);

GetDeviceInfo openclGetDeviceInfo()
{
    static const auto function = openclDefinition<GetDeviceInfo>("clGetDeviceInfo");
    return function;
}
}

ReportedDeviceLimit::ReportedDeviceLimit(cl_device_info parameter, uint64_t value) : parameter_(parameter), value_(value)
{
    static_assert(sizeof(cl_ulong) == sizeof(value_) && sizeof(size_t) == sizeof(value_), "8-byte limits");
    // A second object for the same parameter would erase the first's entry on destruction.
    if (activeLimits().count(parameter) != 0) throw std::logic_error("reported device limits do not nest");
    requireLibraryLoaded();
    activeLimits()[parameter] = this;
}

ReportedDeviceLimit::~ReportedDeviceLimit() { activeLimits().erase(parameter_); }

cl_int ReportedDeviceLimit::answer(size_t size, void* value, size_t* returnedSize)
{
    // Counted even when the caller asks only for the size.
    ++queries_;
    // As clGetDeviceInfo does, the size is written before the value is checked: a size of 4 with a
    // value pointer gets CL_INVALID_VALUE yet 8 in returnedSize.
    if (returnedSize != nullptr) *returnedSize = sizeof(value_);
    if (value == nullptr) return CL_SUCCESS;
    if (size < sizeof(value_)) return CL_INVALID_VALUE;
    std::memcpy(value, &value_, sizeof(value_));
    return CL_SUCCESS;
}

extern "C" CL_API_ENTRY cl_int CL_API_CALL clGetDeviceInfo(cl_device_id device, cl_device_info parameter, size_t size,
                                                           void* value, size_t* returnedSize)
{
    const auto active = activeLimits().find(parameter);
    // The parameter must be registered and the call must come from the library.
    if (active != activeLimits().end() && calledByLibrary(__builtin_return_address(0)))
    {
        return active->second->answer(size, value, returnedSize);
    }
    return openclGetDeviceInfo()(device, parameter, size, value, returnedSize);
}
