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
    QUARVELIN_ALWAYS_INLINE static bool settled() { return settled_.load(std::memory_order_acquire); }

    // Out of line and with the arguments by value, so that the ordinary call builds nothing for it.
    template <typename Routine, typename... Arguments>
    [[gnu::noinline]] static CLBlastStatusCode oneAtATime(Routine routine, Arguments... arguments)
    {
        std::lock_guard<std::mutex> lock(oneAtATime_);
        const CLBlastStatusCode status = routine(arguments...);
        if (status == CLBlastSuccess)
        {
            settled_.store(true, std::memory_order_release);
        }
        return status;
    }

private:
    inline static std::atomic<bool> settled_{false};
    inline static std::mutex oneAtATime_;
};

#endif
