/*
 * Finds, once and through dladdr on one of its exported JNI functions, where the loaded Quarvelin
 * library starts, so that calledByLibrary can tell whether a return address lies inside it.
 */
#include "StandIns.h"

#include "org_zelk_blast_CLBlast.h"

#include <dlfcn.h>

#include <stdexcept>

namespace
{
// The base address of the Quarvelin library, the one the JVM loaded too.
const void* libraryBase()
{
    // The static is set on the first successful call only; if the lambda throws, the static stays
    // uninitialised and the next call tries again.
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
}

void requireLibraryLoaded() { libraryBase(); }

bool calledByLibrary(const void* returnAddress)
{
    Dl_info info{};
    return dladdr(returnAddress, &info) != 0 && info.dli_fbase == libraryBase();
}
