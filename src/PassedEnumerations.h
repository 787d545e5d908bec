#ifndef QUARVELIN_PASSEDENUMERATIONS_H
#define QUARVELIN_PASSEDENUMERATIONS_H

// Java may pass any int where CLBlast takes an enumeration, and CLBlast answers a value outside its
// set with a status of its own. Held in a C++ enum type such a value is undefined, so the road keeps
// each enumeration in its underlying type and calls CLBlast's C function typed that way: the C calling
// convention passes an enumeration exactly as its underlying type.

#include <clblast_c.h>

#include <type_traits>

template <typename T, bool = std::is_enum_v<T>>
struct PassedAs
{
    using type = T;
};

template <typename T>
struct PassedAs<T, true>
{
    using type = std::underlying_type_t<T>;
};

template <typename T>
using Passed = typename PassedAs<T>::type;

template <typename... Parameters>
using PassedRoutine = CLBlastStatusCode (*)(Passed<Parameters>...);

// A routine that takes no enumeration keeps its own type, so that a call of it can be inlined.
template <typename... Parameters>
inline PassedRoutine<Parameters...> passed(CLBlastStatusCode (*routine)(Parameters...))
{
    if constexpr ((std::is_same_v<Parameters, Passed<Parameters>> && ...))
    {
        return routine;
    }
    else
    {
        return reinterpret_cast<PassedRoutine<Parameters...>>(routine);
    }
}

#endif
