#ifndef QUARVELIN_LOGFORMAT_H
#define QUARVELIN_LOGFORMAT_H

// Log formats print sizes with "%ld". Where long is narrower than 64 bits (Windows), "%lld" takes
// its place. The rewrite happens while compiling and yields a constant array, so the compiler
// checks the rewritten format against the arguments as it checks a literal.

#include <array>
#include <cstddef>
#include <string>
#include <utility>

// The number of "%ld" conversions in a printf format; "%%" is a literal percent sign.
constexpr size_t countLongConversions(const char* format)
{
    size_t count = 0;
    for (size_t at = 0; format[at] != '\0'; ++at)
    {
        if (format[at] != '%')
        {
            continue;
        }
        if (format[at + 1] == 'l' && format[at + 2] == 'd')
        {
            ++count;
        }
        if (format[at + 1] != '\0')
        {
            ++at;
        }
    }
    return count;
}

constexpr size_t longLongFormatSize(const char* format)
{
    return std::char_traits<char>::length(format) + countLongConversions(format) + 1;
}

// The format with an 'l' added to every "%ld", zero-terminated.
template <size_t Size>
constexpr std::array<char, Size> withLongLongConversions(const char* format)
{
    std::array<char, Size> rewritten{};
    size_t written = 0;
    for (size_t at = 0; format[at] != '\0'; ++at)
    {
        rewritten[written++] = format[at];
        if (format[at] != '%' || format[at + 1] == '\0')
        {
            continue;
        }
        if (format[at + 1] == 'l' && format[at + 2] == 'd')
        {
            rewritten[written++] = 'l';
        }
        rewritten[written++] = format[++at];
    }
    return rewritten;
}

template <const char* format, typename Indices = std::make_index_sequence<longLongFormatSize(format)>>
struct LongLongFormat;

// A plain char array built element by element: GCC checks a format given as such an array.
template <const char* format, size_t... Index>
struct LongLongFormat<format, std::index_sequence<Index...>>
{
    static constexpr std::array<char, sizeof...(Index)> rewritten = withLongLongConversions<sizeof...(Index)>(format);
    static constexpr char text[] = {rewritten[Index]...};
};

#endif
