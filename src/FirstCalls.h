#ifndef QUARVELIN_FIRSTCALLS_H
#define QUARVELIN_FIRSTCALLS_H

// CLBlast 1.5.3 fills a table of tuning parameters, shared by all its routines, the first time it
// sets up a routine in a process, and takes no lock for it: first calls on several threads at once
// corrupt its memory. Calls therefore reach CLBlast one at a time until one has succeeded (a call
// that succeeded has filled the table); from then on they run at once, at the cost of one load.

#include <clblast_c.h>

#include "ConversionsCL.h"

#include <atomic>
#include <mutex>

class FirstCalls
{
public:
    template <typename Call>
    QUARVELIN_ALWAYS_INLINE static CLBlastStatusCode run(Call call)
    {
        if (__builtin_expect(settled.load(std::memory_order_acquire), 1))
        {
            return call();
        }
        return runOneAtATime(call);
    }

private:
    // Out of line, so that the ordinary call inlines its one use of the routine.
    template <typename Call>
    [[gnu::noinline]] static CLBlastStatusCode runOneAtATime(Call& call)
    {
        std::lock_guard<std::mutex> lock(oneAtATime);
        const CLBlastStatusCode status = call();
        if (status == CLBlastSuccess)
        {
            settled.store(true, std::memory_order_release);
        }
        return status;
    }

    inline static std::atomic<bool> settled{false};
    inline static std::mutex oneAtATime;
};

#endif
