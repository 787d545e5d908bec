#ifndef QUARVELIN_LOGGER_H
#define QUARVELIN_LOGGER_H

#include <atomic>
#include <cstdint>
#include <cstdio>

// Levels are plain signed integers: Java may set any value, and only the comparison matters.
enum LogLevel : int32_t
{
    LOG_QUIET = 0,
    LOG_ERROR = 1,
    LOG_WARNING = 2,
    LOG_INFO = 3,
    LOG_DEBUG = 4,
    LOG_TRACE = 5,
    LOG_DEBUGTRACE = 6
};

// MinGW's "printf" archetype is msvcrt's; its libstdc++ makes the C++ stdio MinGW's own C99 printf,
// which __MINGW_PRINTF_FORMAT names.
#if defined(__MINGW_PRINTF_FORMAT)
#define QUARVELIN_PRINTF_FORMAT(formatIndex, firstArgument) \
    __attribute__((format(__MINGW_PRINTF_FORMAT, formatIndex, firstArgument)))
#elif defined(__GNUC__)
#define QUARVELIN_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define QUARVELIN_PRINTF_FORMAT(formatIndex, firstArgument)
#endif

class Logger
{
public:
    // Read on every log call from any thread while Java may change it: relaxed is enough,
    // a message racing a change may be filtered by either level.
    static std::atomic<int32_t> currentLogLevel;

    static bool isEnabled(LogLevel level)
    {
        return level <= currentLogLevel.load(std::memory_order_relaxed);
    }

    static void log(LogLevel level, const char* format, ...) QUARVELIN_PRINTF_FORMAT(2, 3);

    static void setLogLevel(LogLevel level);
};

#endif
