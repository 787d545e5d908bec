#include "Logger.h"

#include <cstdarg>
#include <cstdio>

// msvcrt's printf does not know every C99 conversion ("%zu", and "%lld" on older systems).
#if defined(__MINGW32__) && !__USE_MINGW_ANSI_STDIO
#error "the log needs MinGW's C99 printf: build with __USE_MINGW_ANSI_STDIO=1"
#endif

std::atomic<int32_t> Logger::currentLogLevel{LOG_ERROR};

void Logger::log(LogLevel level, const char* format, ...)
{
    if (!isEnabled(level))
    {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stdout, format, arguments);
    va_end(arguments);
}

void Logger::setLogLevel(LogLevel level)
{
    currentLogLevel.store(level, std::memory_order_relaxed);
}
