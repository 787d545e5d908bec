// Complex scalars as Java arrays: too short fails after the log line and before CLBlast; longer
// ones have only their first two elements read and written back, whatever status CLBlast returns.

#include "RoutineArguments.h"
#include "Routines.h"
#include "TestJvm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// One parameterized case: a routine, the index of one of its complex-scalar parameters, and the
// length of the Java array passed there.
struct ShortArrayCase
{
    const Routine* routine;
    size_t parameter;
    size_t length;
};

bool hasComplexScalar(const Routine& routine)
{
    return std::any_of(routine.kinds.begin(), routine.kinds.end(), isComplex);
}

// Each complex-scalar parameter of each routine gets two cases: an empty array and a one-element
// array. Both are shorter than the two elements the expected exception message demands.
std::vector<ShortArrayCase> everyComplexScalarTooShort()
{
    std::vector<ShortArrayCase> cases;
    for (const Routine& routine : allRoutines())
    {
        for (size_t index = 0; index < routine.kinds.size(); ++index)
        {
            if (isComplex(routine.kinds[index]))
            {
                cases.push_back({&routine, index, 0});
                cases.push_back({&routine, index, 1});
            }
        }
    }
    return cases;
}

// These are the routines with at least one complex-scalar parameter. Each becomes one write-back
// case, which covers all of that routine's complex scalars at once.
std::vector<const Routine*> routinesWithComplexScalars()
{
    std::vector<const Routine*> routines;
    for (const Routine& routine : allRoutines())
    {
        if (hasComplexScalar(routine))
        {
            routines.push_back(&routine);
        }
    }
    return routines;
}
}

class ComplexScalarTooShort : public testing::TestWithParam<ShortArrayCase>
{
};

TEST_P(ComplexScalarTooShort, FailsAfterTheLogLineWithoutCallingCLBlast)
{
    JNIEnv* env = testEnv();
    const Routine& routine = *GetParam().routine;
    const size_t parameter = GetParam().parameter;
    LocalFrame frame(env);
    // Every argument starts with a zero handle. The one parameter under test is then given a short
    // array of 9.5 values, so it can be checked unchanged afterwards.
    std::vector<jvalue> arguments = zeroHandleArguments(env, routine);
    arguments[parameter].l = newComplexArray(env, routine.kinds[parameter], std::vector<double>(GetParam().length, 9.5));

    const CapturedCall call = callCaptured(env, routine, arguments);

    // The log line must still match, so the length check has to come after logging.
    EXPECT_EQ(call.log, expectedLogLine(routine, arguments));
    EXPECT_EQ(call.thrown.className, "java.lang.ArrayIndexOutOfBoundsException");
    EXPECT_EQ(call.thrown.message, "Array length must be at least 2");
    EXPECT_EQ(call.status, BINDING_FAILURE);
    // The event field still holds EVENT_SENTINEL, so nothing replaced it and CLBlast was never
    // reached.
    EXPECT_EQ(nativePointerOf(env, eventOf(routine, arguments)), EVENT_SENTINEL) << "CLBlast was called";
    // The array must still hold only 9.5 values: a refused call writes nothing back.
    EXPECT_EQ(complexArrayElements(env, routine.kinds[parameter], arguments[parameter].l),
              std::vector<double>(GetParam().length, 9.5));
}

INSTANTIATE_TEST_SUITE_P(EveryComplexScalar, ComplexScalarTooShort, testing::ValuesIn(everyComplexScalarTooShort()),
                         [](const testing::TestParamInfo<ShortArrayCase>& info) {
                             // The length suffix keeps the length-0 and length-1 cases of the same
                             // parameter apart in the test names.
                             return info.param.routine->name + "_" + info.param.routine->parameters[info.param.parameter]
                                 + "_length" + std::to_string(info.param.length);
                         });

class ComplexScalarWriteBack : public testing::TestWithParam<const Routine*>
{
};

// Zero handles make CLBlast return an error status: the write-backs happen all the same.
TEST_P(ComplexScalarWriteBack, KeepsTheFirstTwoElementsAndReplacesTheEventEvenOnError)
{
    constexpr double untouched = 77.25;
    JNIEnv* env = testEnv();
    const Routine& routine = *GetParam();
    LocalFrame frame(env);
    std::vector<jvalue> arguments = zeroHandleArguments(env, routine);
    std::vector<std::vector<double>> expectedArrays(routine.kinds.size());
    for (size_t index = 0; index < routine.kinds.size(); ++index)
    {
        if (isComplex(routine.kinds[index]))
        {
            // The two components are distinct for each parameter; index 3, for example, gives 5.5
            // and -3.75 - 3 = -6.75. The third element, 77.25, lies past the two that are read.
            // The expected array equals the input, because a failed call writes the first two back
            // unchanged and must never touch the third.
            expectedArrays[index] = {2.5 + static_cast<double>(index), -3.75 - static_cast<double>(index), untouched};
            arguments[index].l = newComplexArray(env, routine.kinds[index], expectedArrays[index]);
        }
    }
    // The direct call with the same handles runs first. Its status is the one the Java call must
    // reproduce.
    const CLBlastStatusCode directStatus = callDirectlyWithSameHandles(env, routine, arguments);

    const jint status = routine.callExported(env, clblastClass(), arguments);

    expectNoPendingException(env, routine.name.c_str());
    EXPECT_NE(status, CLBlastSuccess);
    EXPECT_EQ(status, directStatus);
    // Zero here means the binding overwrote the event field even though CLBlast returned an error.
    EXPECT_EQ(nativePointerOf(env, eventOf(routine, arguments)), 0);
    for (size_t index = 0; index < routine.kinds.size(); ++index)
    {
        if (isComplex(routine.kinds[index]))
        {
            EXPECT_EQ(complexArrayElements(env, routine.kinds[index], arguments[index].l), expectedArrays[index])
                << routine.parameters[index];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRoutineWithComplexScalars, ComplexScalarWriteBack,
                         testing::ValuesIn(routinesWithComplexScalars()),
                         [](const testing::TestParamInfo<const Routine*>& info) { return info.param->name; });
