// The one log line per call: its text for every entry point, by the naming rule and as written out
// for the first member of each family, and when it is written at all.

#include "RoutineArguments.h"
#include "Routines.h"
#include "StdoutCapture.h"
#include "TestJvm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Collects the address of each entry of allRoutines(), in table order, so that the LogLine suite
// runs once for every entry point, including those without an event.
std::vector<const Routine*> everyRoutine()
{
    std::vector<const Routine*> routines;
    for (const Routine& routine : allRoutines())
    {
        routines.push_back(&routine);
    }
    return routines;
}

// Finds the named parameter by a linear search over routine.parameters. It uses EXPECT_NE rather
// than ASSERT_NE because gtest's fatal assertions only compile in functions returning void. On a
// miss it records a failure and returns parameters.size().
size_t parameterIndex(const Routine& routine, const std::string& parameter)
{
    const auto found = std::find(routine.parameters.begin(), routine.parameters.end(), parameter);
    EXPECT_NE(found, routine.parameters.end()) << routine.name << " has no " << parameter;
    return static_cast<size_t>(found - routine.parameters.begin());
}
}

// The parameter is a pointer to one routine. The fixture holds no state, since each test builds
// its own local frame and arguments.
class LogLine : public testing::TestWithParam<const Routine*>
{
};

// Checks the line against expectedLogLine, which applies the same naming rule the table is built
// from. WrittenOutLogLine below pins that rule down with literal text.
TEST_P(LogLine, IsOneLineWithEveryArgumentByTheNamingRule)
{
    JNIEnv* env = testEnv();
    const Routine& routine = *GetParam();
    LocalFrame frame(env);
    const std::vector<jvalue> arguments = zeroHandleArguments(env, routine);

    const CapturedCall call = callCaptured(env, routine, arguments);

    // An empty className means no exception was pending after the call. On failure, the streamed
    // message shows what was thrown instead.
    EXPECT_EQ(call.thrown.className, "") << call.thrown.message;
    // Any status but BINDING_FAILURE is accepted, including an error that CLBlast itself returns
    // for zero handles, because only the logged line is under test here.
    EXPECT_NE(call.status, BINDING_FAILURE);
    // Exact equality means the call writes exactly one line, newline included, and nothing else to
    // stdout.
    EXPECT_EQ(call.log, expectedLogLine(routine, arguments));
}

// Each instance is named after its routine, so a failure names the entry point. Names such as
// CLBlastSgemm use only characters that gtest accepts in test names.
INSTANTIATE_TEST_SUITE_P(EveryRoutine, LogLine, testing::ValuesIn(everyRoutine()),
                         [](const testing::TestParamInfo<const Routine*>& info) { return info.param->name; });

// Pairs a routine name with its printf format written out in full. The format is independent of
// both the routine table and the naming rule.
struct WrittenOutFormat
{
    const char* routine;
    const char* format;
};

// The fixture holds no state. Each parameter carries its own routine name and format.
class WrittenOutLogLine : public testing::TestWithParam<WrittenOutFormat>
{
};

// substituteArguments fills the format's conversions with the values the call received. A wrong
// parameter name, order or conversion in the entry point therefore shows up here, even if the
// naming rule and the code agree with each other.
TEST_P(WrittenOutLogLine, MatchesTheFormatWithTheArgumentsSubstituted)
{
    JNIEnv* env = testEnv();
    const Routine& routine = routineNamed(GetParam().routine);
    LocalFrame frame(env);
    // The arguments are built here and reused for the expected text. The substituted values are
    // therefore the same ones passed to the entry point.
    const std::vector<jvalue> arguments = zeroHandleArguments(env, routine);

    const CapturedCall call = callCaptured(env, routine, arguments);

    EXPECT_EQ(call.thrown.className, "") << call.thrown.message;
    // For example, CLBlastSscal prints alpha with %f, while CLBlastCscal prints alpha with %p,
    // because a complex scalar reaches the entry point as a Java array and is logged as a pointer.
    EXPECT_EQ(call.log, substituteArguments(GetParam().format, routine, arguments));
}

// One routine per family, plus the irregular members. CLBlastDrot prints its doubles with %lf.
// CLBlastCher and CLBlastCherk have a real alpha printed with %f. CLBlastCher2k has a complex
// alpha (%p) but a real beta (%f). CLBlastClearCache logs an empty argument list, and
// CLBlastFillCache logs only its device.
INSTANTIATE_TEST_SUITE_P(
    FirstOfEachFamily, WrittenOutLogLine,
    testing::ValuesIn(std::vector<WrittenOutFormat>{
        {"CLBlastSgemm", "Executing CLBlastSgemm(layout=%d, a_transpose=%d, b_transpose=%d, m=%ld, n=%ld, k=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%f, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSsymm", "Executing CLBlastSsymm(layout=%d, side=%d, triangle=%d, m=%ld, n=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%f, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n"},
        {"CLBlastChemm", "Executing CLBlastChemm(layout=%d, side=%d, triangle=%d, m=%ld, n=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%p, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSrotg", "Executing CLBlastSrotg(sa_buffer=%p, sa_offset=%ld, sb_buffer=%p, sb_offset=%ld, sc_buffer=%p, sc_offset=%ld, ss_buffer=%p, ss_offset=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSrotmg", "Executing CLBlastSrotmg(sd1_buffer=%p, sd1_offset=%ld, sd2_buffer=%p, sd2_offset=%ld, sx1_buffer=%p, sx1_offset=%ld, sy1_buffer=%p, sy1_offset=%ld, sparam_buffer=%p, sparam_offset=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSrot", "Executing CLBlastSrot(n=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, cos=%f, sin=%f, queue=%p, event=%p)\n"},
        {"CLBlastDrot", "Executing CLBlastDrot(n=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, cos=%lf, sin=%lf, queue=%p, event=%p)\n"},
        {"CLBlastSrotm", "Executing CLBlastSrotm(n=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, sparam_buffer=%p, sparam_offset=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSswap", "Executing CLBlastSswap(n=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSscal", "Executing CLBlastSscal(n=%ld, alpha=%f, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastCscal", "Executing CLBlastCscal(n=%ld, alpha=%p, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastScopy", "Executing CLBlastScopy(n=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSaxpy", "Executing CLBlastSaxpy(n=%ld, alpha=%f, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastCaxpy", "Executing CLBlastCaxpy(n=%ld, alpha=%p, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSdot", "Executing CLBlastSdot(n=%ld, dot_buffer=%p, dot_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastCdotu", "Executing CLBlastCdotu(n=%ld, dot_buffer=%p, dot_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastCdotc", "Executing CLBlastCdotc(n=%ld, dot_buffer=%p, dot_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSnrm2", "Executing CLBlastSnrm2(n=%ld, nrm2_buffer=%p, nrm2_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSasum", "Executing CLBlastSasum(n=%ld, asum_buffer=%p, asum_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSsum", "Executing CLBlastSsum(n=%ld, sum_buffer=%p, sum_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastiSamax", "Executing CLBlastiSamax(n=%ld, imax_buffer=%p, imax_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastiSmax", "Executing CLBlastiSmax(n=%ld, imax_buffer=%p, imax_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastiSmin", "Executing CLBlastiSmin(n=%ld, imin_buffer=%p, imin_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSgemv", "Executing CLBlastSgemv(layout=%d, a_transpose=%d, m=%ld, n=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%f, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSgbmv", "Executing CLBlastSgbmv(layout=%d, a_transpose=%d, m=%ld, n=%ld, kl=%ld, ku=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%f, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastChemv", "Executing CLBlastChemv(layout=%d, triangle=%d, n=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%p, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastChbmv", "Executing CLBlastChbmv(layout=%d, triangle=%d, n=%ld, k=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%p, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastChpmv", "Executing CLBlastChpmv(layout=%d, triangle=%d, n=%ld, alpha=%p, ap_buffer=%p, ap_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%p, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSsymv", "Executing CLBlastSsymv(layout=%d, triangle=%d, n=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%f, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSsbmv", "Executing CLBlastSsbmv(layout=%d, triangle=%d, n=%ld, k=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%f, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSspmv", "Executing CLBlastSspmv(layout=%d, triangle=%d, n=%ld, alpha=%f, ap_buffer=%p, ap_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%f, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastStrmv", "Executing CLBlastStrmv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastStbmv", "Executing CLBlastStbmv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, k=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastStpmv", "Executing CLBlastStpmv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, ap_buffer=%p, ap_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastStrsv", "Executing CLBlastStrsv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastStbsv", "Executing CLBlastStbsv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, k=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastStpsv", "Executing CLBlastStpsv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, ap_buffer=%p, ap_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSger", "Executing CLBlastSger(layout=%d, m=%ld, n=%ld, alpha=%f, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n"},
        {"CLBlastCgeru", "Executing CLBlastCgeru(layout=%d, m=%ld, n=%ld, alpha=%p, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n"},
        {"CLBlastCgerc", "Executing CLBlastCgerc(layout=%d, m=%ld, n=%ld, alpha=%p, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n"},
        {"CLBlastCher", "Executing CLBlastCher(layout=%d, triangle=%d, n=%ld, alpha=%f, x_buffer=%p, x_offset=%ld, x_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n"},
        {"CLBlastChpr", "Executing CLBlastChpr(layout=%d, triangle=%d, n=%ld, alpha=%f, x_buffer=%p, x_offset=%ld, x_inc=%ld, ap_buffer=%p, ap_offset=%ld, queue=%p, event=%p)\n"},
        {"CLBlastCher2", "Executing CLBlastCher2(layout=%d, triangle=%d, n=%ld, alpha=%p, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n"},
        {"CLBlastChpr2", "Executing CLBlastChpr2(layout=%d, triangle=%d, n=%ld, alpha=%p, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, ap_buffer=%p, ap_offset=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSsyr", "Executing CLBlastSsyr(layout=%d, triangle=%d, n=%ld, alpha=%f, x_buffer=%p, x_offset=%ld, x_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSspr", "Executing CLBlastSspr(layout=%d, triangle=%d, n=%ld, alpha=%f, x_buffer=%p, x_offset=%ld, x_inc=%ld, ap_buffer=%p, ap_offset=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSsyr2", "Executing CLBlastSsyr2(layout=%d, triangle=%d, n=%ld, alpha=%f, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSspr2", "Executing CLBlastSspr2(layout=%d, triangle=%d, n=%ld, alpha=%f, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, ap_buffer=%p, ap_offset=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSsyrk", "Executing CLBlastSsyrk(layout=%d, triangle=%d, a_transpose=%d, n=%ld, k=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, beta=%f, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n"},
        {"CLBlastCherk", "Executing CLBlastCherk(layout=%d, triangle=%d, a_transpose=%d, n=%ld, k=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, beta=%f, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSsyr2k", "Executing CLBlastSsyr2k(layout=%d, triangle=%d, ab_transpose=%d, n=%ld, k=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%f, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n"},
        {"CLBlastCher2k", "Executing CLBlastCher2k(layout=%d, triangle=%d, ab_transpose=%d, n=%ld, k=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%f, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n"},
        {"CLBlastStrmm", "Executing CLBlastStrmm(layout=%d, side=%d, triangle=%d, a_transpose=%d, diagonal=%d, m=%ld, n=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, queue=%p, event=%p)\n"},
        {"CLBlastStrsm", "Executing CLBlastStrsm(layout=%d, side=%d, triangle=%d, a_transpose=%d, diagonal=%d, m=%ld, n=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, queue=%p, event=%p)\n"},
        {"CLBlastSomatcopy", "Executing CLBlastSomatcopy(layout=%d, a_transpose=%d, m=%ld, n=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, queue=%p, event=%p)\n"},
        {"CLBlastClearCache", "Executing CLBlastClearCache()\n"},
        {"CLBlastFillCache", "Executing CLBlastFillCache(device=%p)\n"},
    }),
    [](const testing::TestParamInfo<WrittenOutFormat>& info) { return std::string(info.param.routine); });

// Cases 4 and 5 sit on either side of the threshold. Cases 0, 1 and 6 cover the lowest levels and
// one level above the threshold.
TEST(LogLevel, OnlyLevelFiveAndAboveWriteTheLine)
{
    struct LevelCase
    {
        jint level;
        bool written;
    };
    // Each case pairs a level with whether the line must appear. Only levels of five and above
    // expect text.
    const LevelCase cases[] = {{0, false}, {1, false}, {4, false}, {5, true}, {6, true}};
    JNIEnv* env = testEnv();
    const Routine& routine = routineNamed("CLBlastSgemm");
    // The same routine is used throughout, so only the level changes from case to case.
    for (const LevelCase& levelCase : cases)
    {
        SCOPED_TRACE("level " + std::to_string(levelCase.level));
        LocalFrame frame(env);
        const std::vector<jvalue> arguments = zeroHandleArguments(env, routine);

        // The other tests in this file call without a level and still expect the line, so the
        // default they get writes the line.
        const CapturedCall call = callCaptured(env, routine, arguments, levelCase.level);

        EXPECT_EQ(call.thrown.className, "") << call.thrown.message;
        // Below level five the call still runs without an exception, but stdout must stay
        // completely empty, newline included.
        EXPECT_EQ(call.log, levelCase.written ? expectedLogLine(routine, arguments) : "");
    }
}

// Each case changes one argument of the zero-handle set to a telling value. It then checks both
// the printed fragment and the whole line.
TEST(LogLine, PrintsValuesAsPrintfDoes)
{
    struct ValueCase
    {
        const char* routine;
        const char* parameter;
        std::function<void(jvalue&)> set;
        const char* printedAs;
    };
    // The value 5000000000 does not fit in 32 bits, so "m=5000000000" proves the size went through
    // a 64-bit conversion. The value -7 proves sizes print signed. Both the float 1.5f and the
    // double 1.5 print with %f's six decimals as "1.500000". The event case ends the line, so its
    // fragment includes the closing parenthesis and the newline.
    const ValueCase cases[] = {
        {"CLBlastSgemm", "m", [](jvalue& value) { value.j = 5000000000; }, "m=5000000000, "},
        {"CLBlastSgemm", "n", [](jvalue& value) { value.j = -7; }, "n=-7, "},
        {"CLBlastSgemm", "alpha", [](jvalue& value) { value.f = 1.5f; }, "alpha=1.500000, "},
        {"CLBlastDgemm", "alpha", [](jvalue& value) { value.d = 1.5; }, "alpha=1.500000, "},
        {"CLBlastDgemm", "beta", [](jvalue& value) { value.d = 0.1; }, "beta=0.100000, "},
        {"CLBlastDrot", "sin", [](jvalue& value) { value.d = -2.25; }, "sin=-2.250000, "},
        {"CLBlastZher2k", "beta", [](jvalue& value) { value.d = 0.5; }, "beta=0.500000, "},
        {"CLBlastStrmv", "event", [](jvalue& value) { value.l = nullptr; }, "event=(nil))\n"},
    };
    JNIEnv* env = testEnv();
    for (const ValueCase& valueCase : cases)
    {
        SCOPED_TRACE(std::string(valueCase.routine) + " " + valueCase.parameter);
        const Routine& routine = routineNamed(valueCase.routine);
        LocalFrame frame(env);
        std::vector<jvalue> arguments = zeroHandleArguments(env, routine);
        // The setter writes the jvalue member that matches the parameter's Java type: j for long,
        // f for float, d for double, and l for a reference.
        valueCase.set(arguments[parameterIndex(routine, valueCase.parameter)]);

        const CapturedCall call = callCaptured(env, routine, arguments);

        EXPECT_EQ(call.thrown.className, "") << call.thrown.message;
        // find gives a failure message that shows the whole log. The equality check after it
        // confirms that the rest of the line still follows the naming rule.
        EXPECT_NE(call.log.find(valueCase.printedAs), std::string::npos) << call.log;
        EXPECT_EQ(call.log, expectedLogLine(routine, arguments));
    }
}

// The entry points never read their class argument: anything there gives the same call.
TEST(ClassArgument, IsNotRead)
{
    JNIEnv* env = testEnv();
    const Routine& routine = routineNamed("CLBlastCgemm");
    LocalFrame frame(env);
    const std::vector<jvalue> arguments = zeroHandleArguments(env, routine);
    // A class that has nothing to do with the entry points, passed where the CLBlast class
    // normally goes.
    jclass unrelated = env->FindClass("java/lang/String");
    // Both a null class and an unrelated class must give the same line, status and event as a
    // normal call.
    for (jclass classArgument : {static_cast<jclass>(nullptr), unrelated})
    {
        // The sentinel is reset on each pass, so the second pass cannot pass on the first call's
        // write to the event.
        setNativePointerField(env, eventOf(routine, arguments), EVENT_SENTINEL);
        StdoutCapture capture;
        jint status = 0;
        PendingException thrown;
        {
            // Level 5 is the lowest level that writes the line, as the LogLevel test shows.
            LogLevelScope level(env, 5);
            status = routine.callExported(env, classArgument, arguments);
            // The exception is taken before the level scope ends, so nothing pending is left once
            // the scope closes.
            thrown = takePendingException(env);
        }
        EXPECT_EQ(capture.finish(), expectedLogLine(routine, arguments));
        EXPECT_EQ(thrown.className, "") << thrown.message;
        // The status must match a call with the same handles made directly, not through the entry
        // point.
        EXPECT_EQ(status, callDirectlyWithSameHandles(env, routine, arguments));
        // The sentinel has been overwritten with 0, which shows that the call went through to
        // CLBlast.
        EXPECT_EQ(nativePointerOf(env, eventOf(routine, arguments)), 0);
    }
}
