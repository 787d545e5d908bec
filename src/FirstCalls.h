#ifndef QUARVELIN_FIRSTCALLS_H
#define QUARVELIN_FIRSTCALLS_H

// CLBlast 1.5.3 fills a table of tuning parameters, shared by all its routines, the first time it
// sets up a routine in a process, and takes no lock for it: first set-ups on several threads at once
// corrupt its memory. Calls therefore reach CLBlast one at a time until one has set up a routine,
// which a routine or FillCache that succeeded has done; from then on they run at once, at the cost
// of one load. ClearCache sets up nothing, so it does not open the gate; it empties CLBlast's caches
// but not that table, so it does not need to close it again either.

#include <clblast_c.h>

#include "ConversionsCL.h"

#include <atomic>
#include <mutex>
#include <type_traits>

// Whether a call of the function that succeeded has set up a routine: all have but ClearCache.
template <typename Function>
bool setsUpARoutine(Function* function)
{
    if constexpr (std::is_same_v<Function, decltype(CLBlastClearCache)>)
    {
        return function != &CLBlastClearCache;
    }
    else
    {
        return true;
    }
}

template <typename Mutex>
class FirstCallGate
{
public:
    // CLBlast's status. Taking the lock may throw std::system_error, and CLBlast is then not called.
    // The arguments are plain values: the open gate's call builds nothing for the closed one.
    template <typename Routine, typename... Arguments>
    QUARVELIN_ALWAYS_INLINE CLBlastStatusCode run(bool opensOnSuccess, Routine routine, Arguments... arguments)
    {
        if (__builtin_expect(open_.load(std::memory_order_acquire), 1))
        {
            return routine(arguments...);
        }
        return oneAtATime(opensOnSuccess, routine, arguments...);
    }

private:
    template <typename Routine, typename... Arguments>
    [[gnu::noinline]] CLBlastStatusCode oneAtATime(bool opensOnSuccess, Routine routine, Arguments... arguments)
    {
        std::lock_guard<Mutex> lock(oneAtATime_);
        const CLBlastStatusCode status = routine(arguments...);
        if (status == CLBlastSuccess && opensOnSuccess)
        {
            open_.store(true, std::memory_order_release);
        }
        return status;
    }

    std::atomic<bool> open_{false};
    Mutex oneAtATime_;
};

inline FirstCallGate<std::mutex> firstCallGate;

#endif
