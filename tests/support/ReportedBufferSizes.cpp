#include "ReportedBufferSizes.h"

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>

namespace
{
const ReportedBufferSizes* activeScope = nullptr;

using MemObjectInfo = cl_int(CL_API_CALL*)(cl_mem, cl_mem_info, size_t, void*, size_t*);

MemObjectInfo openclMemObjectInfo()
{
    static const auto function = reinterpret_cast<MemObjectInfo>(dlsym(RTLD_NEXT, "clGetMemObjectInfo"));
    return function;
}

// Where the library under test is loaded: its export JNI_OnLoad lies there.
const void* libraryBase()
{
    static const void* base = [] {
        void* library = dlopen(QUARVELIN_LIBRARY_FILE, RTLD_NOW | RTLD_NOLOAD);
        Dl_info info{};
        if (library == nullptr || dladdr(dlsym(library, "JNI_OnLoad"), &info) == 0)
        {
            throw std::runtime_error("the library under test is not loaded");
        }
        return info.dli_fbase;
    }();
    return base;
}

bool calledFromTheLibrary(const void* returnAddress)
{
    Dl_info info{};
    return dladdr(returnAddress, &info) != 0 && info.dli_fbase == libraryBase();
}
}

ReportedBufferSizes::ReportedBufferSizes(std::map<cl_mem, size_t> bytes) : bytes_(std::move(bytes))
{
    if (activeScope != nullptr) throw std::logic_error("reported buffer sizes do not nest");
    libraryBase();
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
    if (reported != nullptr && name == CL_MEM_SIZE && valueBytes >= sizeof(size_t) && value != nullptr
        && calledFromTheLibrary(__builtin_return_address(0)))
    {
        std::memcpy(value, reported, sizeof(size_t));
        if (returnedBytes != nullptr) *returnedBytes = sizeof(size_t);
        return CL_SUCCESS;
    }
    return openclMemObjectInfo()(buffer, name, valueBytes, value, returnedBytes);
}
