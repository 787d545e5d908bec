// Indices past the int that CLBlast 1.5.3's kernels take them in. Where a buffer holds an element at
// index 2^31 or beyond, CLBlast's own tests pass and its kernels reach elsewhere, or nothing at all
// for a dimension that large; such a call is refused with CLBlastNotImplemented unless CLBlast's own
// tests refuse it first, whose status it then gets. The last index an int holds goes to CLBlast.
//
// No device here makes such buffers: the library's questions about their size are answered as such a
// device would (ReportedBufferSizes.h), while CLBlast still sees the real, small buffers, so a call that
// reaches CLBlast shows as CLBlast's refusal for a buffer too small.

#include <gtest/gtest.h>

#include "RefusedCalls.h"
#include "ReportedBufferSizes.h"
#include "RoutineArgumentTable.h"
#include "Routines.h"
#include "TestJvm.h"
#include "TestOpenCL.h"

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace
{
constexpr int64_t kIntLimit = int64_t{1} << 31;
// More than any call here reaches.
constexpr size_t kReportedBytes = size_t{1} << 40;

enum class Verdict
{
    // Refused with the status, CLBlast not called: CLBlastNotImplemented, or the status of a test
    // that CLBlast makes of a later operand, which would refuse the call before any kernel.
    Refused,
    // Reaches CLBlast, which answers as the direct call on the real buffers does.
    LikeTheDirectCall
};

struct Expected
{
    Verdict verdict;
    CLBlastStatusCode status;
};

struct KernelIndexCase
{
    const char* name;
    const char* routine;
    Sizes sizes;
    // The buffers reported as holding kReportedBytes.
    std::vector<const char*> large;
    Expected expected;
};

void PrintTo(const KernelIndexCase& indexCase, std::ostream* out) { *out << indexCase.name; }

constexpr Expected kRefused{Verdict::Refused, CLBlastNotImplemented};
constexpr Expected kToCLBlast{Verdict::LikeTheDirectCall, CLBlastSuccess};
constexpr Expected clblastRefusesLater(CLBlastStatusCode status) { return {Verdict::Refused, status}; }

// Over the valid arguments of RoutineArgumentTable.h: row-major, no transpose, n = 7, x_inc = 4.
// Sgemm's A spans a_ld * (m - 1) + k = 85 elements after its offset, Sspmv's packed A 28.
std::vector<KernelIndexCase> kernelIndexCases()
{
    return {
        // Vectors
        {"SaxpyXEndsOnTheLastIntIndex", "CLBlastSaxpy", {{"n", 2}, {"x_inc", 1}, {"x_offset", kIntLimit - 2}}, {"x_buffer"},
         kToCLBlast},
        {"SaxpyXReachesTheFirstIndexPastAnInt", "CLBlastSaxpy", {{"n", 2}, {"x_inc", 1}, {"x_offset", kIntLimit - 1}},
         {"x_buffer"}, kRefused},
        {"SaxpyYPastAnIntThroughItsIncrement", "CLBlastSaxpy", {{"y_inc", kIntLimit / 4}}, {"y_buffer"}, kRefused},
        {"SaxpyXBackwardsFromTheLastIntIndex", "CLBlastSaxpy", {{"x_inc", -1}, {"x_offset", kIntLimit - 1}}, {"x_buffer"},
         kToCLBlast},
        {"SaxpyXBackwardsFromPastAnInt", "CLBlastSaxpy", {{"x_inc", -1}, {"x_offset", kIntLimit}}, {"x_buffer"}, kRefused},
        // Sizes below the ordinary road's bound of wrapping alone, whose product passes an int.
        {"SaxpyXPastAnIntFromTwoModerateSizes", "CLBlastSaxpy", {{"n", int64_t{1} << 20}, {"x_inc", int64_t{1} << 12}},
         {"x_buffer", "y_buffer"}, kRefused},
        // Every size below 2^16: two such sizes multiply past an int, so sizes this small still need asking.
        {"SaxpyXEndsOnTheLastIntIndexFromSizesBelowTwoToThe16", "CLBlastSaxpy",
         {{"n", 46342}, {"x_inc", 46340}, {"x_offset", 41707}}, {"x_buffer", "y_buffer"}, kToCLBlast},
        {"SaxpyXPastAnIntFromSizesBelowTwoToThe16", "CLBlastSaxpy", {{"n", 46342}, {"x_inc", 46341}},
         {"x_buffer", "y_buffer"}, kRefused},
        {"SgemvAPastAnIntFromSizesBelowTwoToThe16", "CLBlastSgemv", {{"m", 46342}, {"a_ld", 46341}},
         {"a_buffer", "y_buffer"}, kRefused},
        {"SaxpyLengthThatFillsAnInt", "CLBlastSaxpy",
         {{"n", kIntLimit - 1}, {"x_inc", 1}, {"y_inc", 1}, {"x_offset", 0}, {"y_offset", 0}}, {"x_buffer", "y_buffer"},
         kToCLBlast},
        {"SaxpyLengthPastAnInt", "CLBlastSaxpy",
         {{"n", kIntLimit}, {"x_inc", 1}, {"y_inc", 1}, {"x_offset", 0}, {"y_offset", 0}}, {"x_buffer", "y_buffer"},
         kRefused},
        {"ZaxpyXReachesTheFirstIndexPastAnInt", "CLBlastZaxpy", {{"n", 2}, {"x_inc", 1}, {"x_offset", kIntLimit - 1}},
         {"x_buffer"}, kRefused},
        {"ZaxpyXEndsOnTheLastIntIndex", "CLBlastZaxpy", {{"n", 2}, {"x_inc", 1}, {"x_offset", kIntLimit - 2}},
         {"x_buffer"}, kToCLBlast},
        // CLBlast's own refusal of a later operand comes first.
        {"SaxpyXPastAnIntButYTooSmall", "CLBlastSaxpy", {{"x_offset", kIntLimit}, {"y_offset", 200}}, {"x_buffer"},
         clblastRefusesLater(CLBlastInsufficientMemoryY)},
        {"SaxpyXPastAnIntButYIncrementZero", "CLBlastSaxpy", {{"x_offset", kIntLimit}, {"y_inc", 0}}, {"x_buffer"},
         clblastRefusesLater(CLBlastInvalidIncrementY)},

        // Matrices
        {"SgemmAEndsOnTheLastIntIndex", "CLBlastSgemm", {{"a_offset", kIntLimit - 85}}, {"a_buffer"}, kToCLBlast},
        {"SgemmAReachesTheFirstIndexPastAnInt", "CLBlastSgemm", {{"a_offset", kIntLimit - 84}}, {"a_buffer"}, kRefused},
        {"SgemmCPastAnIntThroughItsLeadingDimension", "CLBlastSgemm", {{"c_ld", kIntLimit / 8}}, {"c_buffer"}, kRefused},
        {"SgemmAPastAnIntButLeadingDimensionOfBTooSmall", "CLBlastSgemm", {{"a_offset", kIntLimit}, {"b_ld", 4}},
         {"a_buffer"}, clblastRefusesLater(CLBlastInvalidLeadDimB)},
        // symm fills its square copy of A with a kernel before it tests B: too late for B's refusal.
        {"SsymmAPastAnIntButLeadingDimensionOfBTooSmall", "CLBlastSsymm", {{"a_offset", kIntLimit}, {"b_ld", 4}},
         {"a_buffer"}, kRefused},
        {"CgemvYPastAnInt", "CLBlastCgemv", {{"y_offset", kIntLimit}}, {"y_buffer"}, kRefused},
        {"SspmvPackedAEndsOnTheLastIntIndex", "CLBlastSspmv", {{"ap_offset", kIntLimit - 28}}, {"ap_buffer"}, kToCLBlast},
        {"SspmvPackedAReachesTheFirstIndexPastAnInt", "CLBlastSspmv", {{"ap_offset", kIntLimit - 27}}, {"ap_buffer"},
         kRefused},
        {"StrmvXPastAnInt", "CLBlastStrmv", {{"x_offset", kIntLimit}}, {"x_buffer"}, kRefused},

        // Results
        {"SdotResultAtTheLastIntIndex", "CLBlastSdot", {{"dot_offset", kIntLimit - 1}}, {"dot_buffer"}, kToCLBlast},
        {"SdotResultPastAnInt", "CLBlastSdot", {{"dot_offset", kIntLimit}}, {"dot_buffer"}, kRefused},
        {"iSamaxIndexAtTheLastIntIndex", "CLBlastiSamax", {{"imax_offset", kIntLimit - 1}}, {"imax_buffer"}, kToCLBlast},
        {"iSamaxIndexPastAnInt", "CLBlastiSamax", {{"imax_offset", kIntLimit}}, {"imax_buffer"}, kRefused},
    };
}

class KernelIndexTest : public testing::TestWithParam<KernelIndexCase>
{
};

TEST_P(KernelIndexTest, IndexPastAnIntIsRefusedAndTheLastOneGoesToCLBlast)
{
    const KernelIndexCase& indexCase = GetParam();
    const FencedCall fenced(indexCase.routine, indexCase.sizes);
    const BufferSet& buffers = fenced.buffers;
    const RoutineCall& call = fenced.call;

    std::map<cl_mem, size_t> reported;
    for (const char* buffer : indexCase.large) reported[buffers.handle(buffer)] = kReportedBytes;
    const ReportedBufferSizes held(reported);
    if (indexCase.expected.verdict == Verdict::Refused)
    {
        expectRefusedThroughJava(fenced.env, call, buffers, indexCase.expected.status);
        return;
    }
    // Safe on the real buffers: CLBlast's exact tests refuse what they do not hold.
    const CLBlastStatusCode direct = call.direct();
    ASSERT_NE(direct, CLBlastSuccess) << "the direct call on the real buffers";
    ASSERT_TRUE(buffers.untouched()) << "the direct call changed a buffer";
    expectRefusedThroughJava(fenced.env, call, buffers, direct);
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfOperand, KernelIndexTest, testing::ValuesIn(kernelIndexCases()),
                         [](const testing::TestParamInfo<KernelIndexCase>& info) { return std::string(info.param.name); });
}
