// CLBlast's error statuses reach Java unchanged, and the Java event object is written back
// whatever the status; a null event object is accepted.

#include <gtest/gtest.h>

#include "RoutineArgumentTable.h"
#include "Routines.h"
#include "TestJvm.h"
#include "TestOpenCL.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{
// What CLBlast makes of a case. Where CLBlast decides the status, the test asks CLBlast itself
// rather than naming a number; cases that CLBlast rejects exercise the write-back after an error.
enum class Verdict
{
    // The direct call must return exactly CLBlastNotImplemented, and that same code is what the
    // Java and exported paths must then return.
    NotImplemented,
    // The direct call must return anything but CLBlastSuccess; which error code comes back is not
    // pinned down, only that the other paths repeat it.
    Rejected,
    // CLBlast 1.5.3 tests no enumeration value: whatever it makes of one comes back.
    AsCLBlastDecides
};

// Valid arguments of the first configuration with some sizes or enumerations replaced and some
// buffer objects carrying a zero handle.
struct StatusCase
{
    // Serves as the gtest case name and as the printed parameter, so it must be unique and hold
    // only letters, digits and underscores.
    const char* name;
    const char* routine;
    // Each pair names a parameter and the value written into its integer member; entries are
    // applied in order, so a later entry for the same parameter wins.
    std::vector<std::pair<const char*, int64_t>> replacedIntegers;
    // Each named parameter gets a null pointer in its argument, in place of the buffer's handle.
    std::vector<const char*> zeroHandleBuffers;
    Verdict verdict;
};

void PrintTo(const StatusCase& statusCase, std::ostream* out) { *out << statusCase.name; }

// Starts from the valid arguments of the first configuration, so each case differs from a call
// that succeeds only by the listed replacements.
std::vector<NativeValue> caseArguments(const StatusCase& statusCase, const Routine& routine, const BufferSet& buffers)
{
    std::vector<NativeValue> arguments = validArguments(routine, configurations().front(), buffers);
    for (const auto& [parameter, value] : statusCase.replacedIntegers)
    {
        arguments[parameterIndex(routine, parameter)].integer = value;
    }
    for (const char* buffer : statusCase.zeroHandleBuffers)
    {
        arguments[parameterIndex(routine, buffer)].pointer = nullptr;
    }
    return arguments;
}

// The Java event holds what CLBlast left in its slot: nothing where the direct call got nothing.
void expectEventWrittenBack(const RoutineCall& javaSide, const RoutineCall& directSide)
{
    // The Java slot is checked against zero and EVENT_SENTINEL only, not against the direct event,
    // because each RoutineCall makes its own call and so gets its own event.
    if (directSide.directEvent() == nullptr)
    {
        EXPECT_EQ(javaSide.javaEventPointer(), 0);
    }
    else
    {
        EXPECT_NE(javaSide.javaEventPointer(), 0);
        EXPECT_NE(javaSide.javaEventPointer(), EVENT_SENTINEL);
    }
}

// Members are initialised in declaration order: routine needs statusCase, buffers need routine,
// and arguments need all three, so reordering them would read members not yet built.
class StatusTest : public testing::TestWithParam<StatusCase>
{
protected:
    const StatusCase& statusCase = GetParam();
    const Routine& routine = routineNamed(statusCase.routine);
    JNIEnv* env = testEnv();
    LocalFrame frame{env};
    // One set of buffers serves every call in a test, so the direct call and the later calls run
    // on the same device memory.
    const BufferSet buffers{routine};
    const std::vector<NativeValue> arguments = caseArguments(statusCase, routine, buffers);

    // Work that CLBlast accepted may still use the buffers.
    ~StatusTest() override { clFinish(testDevice().queue); }

    // Runs the direct call first and checks it against the verdict; for AsCLBlastDecides nothing
    // is checked, and whatever status comes back becomes the expectation for the Java and exported
    // paths.
    CLBlastStatusCode directStatus(RoutineCall& directSide)
    {
        const CLBlastStatusCode status = directSide.direct();
        switch (statusCase.verdict)
        {
        case Verdict::NotImplemented: EXPECT_EQ(status, CLBlastNotImplemented); break;
        case Verdict::Rejected: EXPECT_NE(status, CLBlastSuccess) << "CLBlast accepts the arguments"; break;
        case Verdict::AsCLBlastDecides: break;
        }
        return status;
    }
};

TEST_P(StatusTest, JavaMethodAndExportedFunctionReturnCLBlastsStatusAndWriteTheEventBack)
{
    // Three RoutineCall objects over the same arguments, one per path, so each path has its own
    // Java event object to inspect.
    RoutineCall directSide(env, routine, arguments);
    const CLBlastStatusCode expected = directStatus(directSide);

    RoutineCall throughJava(env, routine, arguments);
    EXPECT_EQ(throughJava.throughJava(), expected);
    expectNoPendingException(env, routine.name.c_str());
    // The direct side decides what to expect: the Java event must hold one only where CLBlast
    // wrote one for the direct call.
    expectEventWrittenBack(throughJava, directSide);

    RoutineCall throughExported(env, routine, arguments);
    EXPECT_EQ(throughExported.throughExported(), expected);
    expectNoPendingException(env, routine.name.c_str());
    expectEventWrittenBack(throughExported, directSide);
}

TEST_P(StatusTest, NullEventObjectLeavesTheStatusUnchanged)
{
    RoutineCall directSide(env, routine, arguments);
    const CLBlastStatusCode expected = directStatus(directSide);

    // With JavaEvent::Null only the status and the absence of an exception are checked, since
    // there is no object to write back into; one call object serves both paths.
    RoutineCall withoutEvent(env, routine, arguments, RoutineCall::JavaEvent::Null);
    EXPECT_EQ(withoutEvent.throughJava(), expected);
    expectNoPendingException(env, routine.name.c_str());
    EXPECT_EQ(withoutEvent.throughExported(), expected);
    expectNoPendingException(env, routine.name.c_str());
}

// Integer cases replace one parameter each; for example, DaxpyZeroLength sets n to 0, and the two
// offset cases set an offset of BUFFER_ELEMENTS.
INSTANTIATE_TEST_SUITE_P(
    CLBlastErrors, StatusTest,
    testing::Values(
        StatusCase{"SrotgNotImplemented", "CLBlastSrotg", {}, {}, Verdict::NotImplemented},
        StatusCase{"DrotgNotImplemented", "CLBlastDrotg", {}, {}, Verdict::NotImplemented},
        StatusCase{"SrotmgNotImplemented", "CLBlastSrotmg", {}, {}, Verdict::NotImplemented},
        StatusCase{"DrotmgNotImplemented", "CLBlastDrotmg", {}, {}, Verdict::NotImplemented},
        StatusCase{"SgemmZeroHandleForA", "CLBlastSgemm", {}, {"a_buffer"}, Verdict::Rejected},
        StatusCase{"ZaxpyZeroHandleForY", "CLBlastZaxpy", {}, {"y_buffer"}, Verdict::Rejected},
        StatusCase{"SdotZeroHandleForTheResult", "CLBlastSdot", {}, {"dot_buffer"}, Verdict::Rejected},
        StatusCase{"DaxpyZeroLength", "CLBlastDaxpy", {{"n", 0}}, {}, Verdict::Rejected},
        StatusCase{"CgemmZeroM", "CLBlastCgemm", {{"m", 0}}, {}, Verdict::Rejected},
        StatusCase{"DgemmLeadingDimensionOfATooSmall", "CLBlastDgemm", {{"a_ld", 1}}, {}, Verdict::Rejected},
        StatusCase{"ZtrsmLeadingDimensionOfBTooSmall", "CLBlastZtrsm", {{"b_ld", 2}}, {}, Verdict::Rejected},
        StatusCase{"SscalZeroIncrement", "CLBlastSscal", {{"x_inc", 0}}, {}, Verdict::Rejected},
        StatusCase{"iDamaxVectorOffsetBeyondTheBuffer", "CLBlastiDamax", {{"x_offset", BUFFER_ELEMENTS}}, {},
                   Verdict::Rejected},
        StatusCase{"DdotResultOffsetBeyondTheBuffer", "CLBlastDdot", {{"dot_offset", BUFFER_ELEMENTS}}, {},
                   Verdict::Rejected},
        StatusCase{"SgemvLayoutZero", "CLBlastSgemv", {{"layout", 0}}, {}, Verdict::AsCLBlastDecides},
        StatusCase{"CtrmmSideZero", "CLBlastCtrmm", {{"side", 0}}, {}, Verdict::AsCLBlastDecides},
        StatusCase{"DsyrkTransposeZero", "CLBlastDsyrk", {{"a_transpose", 0}}, {}, Verdict::AsCLBlastDecides}),
    [](const testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

// A successful call without an event object computes what the direct call computes.
TEST(NullEventTest, SuccessfulCallWithoutEventObject)
{
    // Two BufferSets keep the Java call and the direct call on separate memory, so the two
    // c_buffer results can be compared.
    const Routine& routine = routineNamed("CLBlastZgemm");
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    const BufferSet javaBuffers(routine);
    const BufferSet directBuffers(routine);
    RoutineCall withoutEvent(env, routine, validArguments(routine, configurations().front(), javaBuffers),
                             RoutineCall::JavaEvent::Null);
    RoutineCall directSide(env, routine, validArguments(routine, configurations().front(), directBuffers));

    EXPECT_EQ(withoutEvent.throughJava(), CLBlastSuccess);
    expectNoPendingException(env, routine.name.c_str());
    ASSERT_EQ(directSide.direct(), CLBlastSuccess);
    // Waits on the test device's queue before either result is read.
    ASSERT_EQ(clFinish(testDevice().queue), CL_SUCCESS);
    // Checks that c changed; otherwise two untouched buffers would compare equal and the test
    // would pass with no work done.
    EXPECT_NE(javaBuffers.read("c_buffer"), javaBuffers.initial("c_buffer"));
    EXPECT_EQ(javaBuffers.read("c_buffer"), directBuffers.read("c_buffer"));
}
}
