// The log format that a build with a 32-bit long prints sizes with: every "%ld" becomes "%lld" while
// compiling. The Windows cross build runs the rewritten formats through the compiler's format check.

#include "LogFormat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// The format of an entry point, held in a constexpr array so that it can be passed to
// LongLongFormat as a template argument.
constexpr char sgemmFormat[] = "Executing CLBlastSgemm(layout=%d, a_transpose=%d, b_transpose=%d, m=%ld, n=%ld, k=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%f, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";

// A constexpr string equality check. It advances while both strings match and left has not ended,
// then compares the characters where they stopped. For example, "ab" against "abc" stops at '\0'
// against 'c' and gives false.
constexpr bool sameText(const char* left, const char* right)
{
    for (; *left != '\0' && *left == *right; ++left, ++right)
    {
    }
    return *left == *right;
}

// Evaluated at compile time, so a wrong rewrite breaks the build instead of failing a test at run
// time.
static_assert(sameText(LongLongFormat<sgemmFormat>::text,
                       "Executing CLBlastSgemm(layout=%d, a_transpose=%d, b_transpose=%d, m=%lld, n=%lld, k=%lld, alpha=%f, a_buffer=%p, a_offset=%lld, a_ld=%lld, b_buffer=%p, b_offset=%lld, b_ld=%lld, beta=%f, c_buffer=%p, c_offset=%lld, c_ld=%lld, queue=%p, event=%p)\n"),
              "an entry point's format is rewritten while compiling");
}

TEST(LongLongFormat, WidensEveryLongConversionAndNothingElse)
{
    struct FormatCase
    {
        const char* format;
        const char* rewritten;
    };
    // Example: "100%%ld" stays as it is, because %% is a literal percent and "ld" is plain text.
    // "%%%ld" keeps the literal percent and widens the %ld after it. "%l" not followed by d,
    // "%lf", a trailing lone "%" and the empty string all stay unchanged.
    const FormatCase cases[] = {
        {"n=%ld\n", "n=%lld\n"},
        {"%ld%ld", "%lld%lld"},
        {"alpha=%lf, layout=%d, queue=%p, beta=%f", "alpha=%lf, layout=%d, queue=%p, beta=%f"},
        {"100%%ld", "100%%ld"},
        {"%%%ld", "%%%lld"},
        {"ld=%l", "ld=%l"},
        {"50%", "50%"},
        {"", ""},
    };
    for (const FormatCase& formatCase : cases)
    {
        SCOPED_TRACE(formatCase.format);
        const auto rewritten = withLongLongConversions<64>(formatCase.format);
        EXPECT_STREQ(rewritten.data(), formatCase.rewritten);
        // The size counts the terminating '\0'. For example, "n=%ld\n" becomes "n=%lld\n", which
        // is 7 characters, so the size is 8.
        EXPECT_EQ(longLongFormatSize(formatCase.format), std::strlen(formatCase.rewritten) + 1);
    }
}
