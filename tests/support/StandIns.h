#ifndef QUARVELIN_TEST_STAND_INS_H
#define QUARVELIN_TEST_STAND_INS_H

// What the tests' stand-ins for OpenCL functions share. A test executable that defines an OpenCL
// function and exports it (ENABLE_EXPORTS) receives the calls of the library and of CLBlast; the
// stand-in passes on to OpenCL's own definition what it does not answer itself, and tells the
// library's calls by the address they return to, so that it can answer the library's guards as a
// device the tests cannot have would, and everyone else, CLBlast included, as the real device does.

#include <dlfcn.h>

// Throws where the library is not loaded; a stand-in's scope asks it first, not inside the call.
void requireLibraryLoaded();

bool calledByLibrary(const void* returnAddress);

// OpenCL's own definition of a function that the executable stands in for.
template <typename Function>
Function openclDefinition(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

#endif
