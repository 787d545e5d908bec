#include "Logger.h"

#include <cstdarg>
#include <cstdio>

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
