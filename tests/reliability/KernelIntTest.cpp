// The 32-bit ints of CLBlast 1.5.3's kernels. Where a buffer holds an element at index 2^31 or beyond,
// CLBlast's own tests pass and its kernels reach elsewhere, or nothing at all for a dimension that
// large; where a loop counter or a product on the way to an index passes 2^31 - 1, its kernels index
// before the buffer. Such a call is refused with CLBlastNotImplemented unless CLBlast's own tests refuse
// it first, whose status it then gets; the largest call whose ints all fit goes to CLBlast.
//
// No device here makes such buffers: the library's questions about their size are answered as such a
// device would (ReportedBufferSizes.h), while CLBlast still sees the real, small buffers, so a call that
// reaches CLBlast shows as CLBlast's refusal for a buffer too small. Where the loops' edge depends on
// the device's largest work-group, the library's question about it gets a chosen answer too
// (ReportedDeviceLimits.h).

#include <gtest/gtest.h>

#include "RefusedCalls.h"
#include "ReportedBufferSizes.h"
#include "ReportedDeviceLimits.h"
#include "RoutineArgumentTable.h"
#include "Routines.h"
#include "TestJvm.h"
#include "TestOpenCL.h"

#include <cstdint>
#include <map>
#include <optional>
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

struct KernelIntCase
{
    const char* name;
    const char* routine;
    Sizes sizes;
    // The buffers reported as holding kReportedBytes.
    std::vector<const char*> large;
    Expected expected;
    // The device's largest work-group as reported to the library; 0 for the device's own.
    size_t workGroup = 0;
    // The call's enumerations: row-major, no transpose, unless a case names others.
    Configuration configuration = configurations().front();
};

void PrintTo(const KernelIntCase& intCase, std::ostream* out) { *out << intCase.name; }

constexpr Expected kRefused{Verdict::Refused, CLBlastNotImplemented};
constexpr Expected kToCLBlast{Verdict::LikeTheDirectCall, CLBlastSuccess};
constexpr Expected clblastRefusesLater(CLBlastStatusCode status) { return {Verdict::Refused, status}; }

// x, and x and y, of n elements from their start, one apart.
Sizes unitX(int64_t n) { return {{"n", n}, {"x_inc", 1}, {"x_offset", 0}}; }
Sizes unitXY(int64_t n)
{
    Sizes sizes = unitX(n);
    sizes.insert(sizes.end(), {{"y_inc", 1}, {"y_offset", 0}});
    return sizes;
}

// The largest n whose level-1 loop counters fit an int, 2n + WGS - 2 <= 2^31 - 1, for the work-group.
constexpr int64_t vectorLoopEdge(int64_t workGroup) { return (kIntLimit + 1 - workGroup) / 2; }
constexpr int64_t kVectorLoopEdge4096 = vectorLoopEdge(4096);
constexpr int64_t kVectorLoopEdge255 = vectorLoopEdge(255);
constexpr int64_t kVectorLoopEdge8192 = vectorLoopEdge(8192);
// The largest n whose reduction counters fit an int, n - 1 + 2 WGS^2 <= 2^31 - 1.
constexpr int64_t reductionEdge(int64_t workGroup) { return kIntLimit - 2 * workGroup * workGroup; }
constexpr int64_t kReductionEdge4096 = reductionEdge(4096);
constexpr int64_t kReductionEdge1024 = reductionEdge(1024);

// A band of one stored column whose diagonals below it (k or kl) fill the buffer from its start; the
// leading dimension holds the band.
Sizes oneColumnBand(int64_t below)
{
    return {{"n", 1}, {"k", below}, {"a_ld", below + 1}, {"a_offset", 0}};
}
// gbmv's row-major band of one stored row (m = 1), whose band below the diagonal, as the kernel takes
// it, is ku.
Sizes rowMajorBand(int64_t ku)
{
    return {{"m", 1}, {"ku", ku}, {"kl", 0}, {"a_ld", ku + 1}, {"a_offset", 0}};
}
// gbmv's column-major band of one stored column (n = 1), whose band below the diagonal is kl itself: the
// layout decides which of kl and ku the kernel takes.
Sizes columnMajorBand(int64_t kl)
{
    return {{"n", 1}, {"kl", kl}, {"ku", 0}, {"a_ld", kl + 1}, {"a_offset", 0}};
}

// Over the valid arguments of RoutineArgumentTable.h: row-major, no transpose unless a case says
// otherwise, n = 7, x_inc = 4.
// Sgemm's A spans a_ld * (m - 1) + k = 85 elements after its offset, Sspmv's packed A 28.
std::vector<KernelIntCase> kernelIntCases()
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
        // Xgemv's loops stop on their bounds: rows that fill an int go to CLBlast.
        {"SgemvRowsThatFillAnInt", "CLBlastSgemv",
         {{"m", kIntLimit - 1}, {"n", 1}, {"a_ld", 1}, {"a_offset", 0}, {"y_inc", 1}, {"y_offset", 0}},
         {"a_buffer", "y_buffer"}, kToCLBlast},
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

        // Loop counters of the level-1 kernels: id ends at 2n + WGS - 2, WGS at most the device's
        // largest work-group. The edge moves with the device's answer.
        {"SaxpyLoopEndsOnTheLastInt", "CLBlastSaxpy", unitXY(kVectorLoopEdge4096), {"x_buffer", "y_buffer"},
         kToCLBlast, 4096},
        {"SaxpyLoopPastAnInt", "CLBlastSaxpy", unitXY(kVectorLoopEdge4096 + 1), {"x_buffer", "y_buffer"},
         kRefused, 4096},
        // An odd work-group puts the counter's last value on 2^31 - 1 itself.
        {"SscalLoopEndsOnTheLastIntOfAnOddWorkGroup", "CLBlastSscal", unitX(kVectorLoopEdge255), {"x_buffer"},
         kToCLBlast, 255},
        {"SscalLoopPastAnIntOfAnOddWorkGroup", "CLBlastSscal", unitX(kVectorLoopEdge255 + 1), {"x_buffer"}, kRefused,
         255},
        {"ZswapLoopPastAnInt", "CLBlastZswap", unitXY(kVectorLoopEdge4096 + 1), {"x_buffer", "y_buffer"},
         kRefused, 4096},
        {"CcopyLoopEndsOnTheLastInt", "CLBlastCcopy", unitXY(kVectorLoopEdge4096), {"x_buffer", "y_buffer"},
         kToCLBlast, 4096},
        {"CcopyLoopPastAnInt", "CLBlastCcopy", unitXY(kVectorLoopEdge4096 + 1), {"x_buffer", "y_buffer"},
         kRefused, 4096},
        // A work-group between the CPUs' 8192 and what the library assumes without asking the device: the
        // edge of 8192 work-items passes an int with 12288.
        {"SaxpyLoopPastAnIntOfAWorkGroupAbove8192", "CLBlastSaxpy", unitXY(kVectorLoopEdge8192),
         {"x_buffer", "y_buffer"}, kRefused, 12288},
        // The reductions' first kernel runs 2 WGS^2 work-items at most, whatever n: id ends at n - 1 + 2 WGS^2.
        {"SdotLoopEndsOnTheLastInt", "CLBlastSdot", unitXY(kReductionEdge4096), {"x_buffer", "y_buffer"},
         kToCLBlast, 4096},
        {"SdotLoopPastAnInt", "CLBlastSdot", unitXY(kReductionEdge4096 + 1), {"x_buffer", "y_buffer"}, kRefused,
         4096},
        {"Snrm2LoopEndsOnTheLastIntOfASmallerWorkGroup", "CLBlastSnrm2", unitX(kReductionEdge1024),
         {"x_buffer"}, kToCLBlast, 1024},
        {"Snrm2LoopPastAnIntOfASmallerWorkGroup", "CLBlastSnrm2", unitX(kReductionEdge1024 + 1), {"x_buffer"},
         kRefused, 1024},
        {"iCamaxLoopPastAnInt", "CLBlastiCamax", unitX(kReductionEdge4096 + 1), {"x_buffer"}, kRefused, 4096},
        {"DzasumLoopPastAnInt", "CLBlastDzasum", unitX(kReductionEdge4096 + 1), {"x_buffer"}, kRefused, 4096},

        // Packed triangles: the products on the way to an element reach n(n - 1).
        {"SspmvPackedProductsFillAnInt", "CLBlastSspmv", {{"n", 46341}}, {"ap_buffer", "x_buffer", "y_buffer"},
         kToCLBlast},
        {"SspmvPackedProductsPastAnInt", "CLBlastSspmv", {{"n", 46342}}, {"ap_buffer", "x_buffer", "y_buffer"}, kRefused},
        {"ZhpmvPackedProductsPastAnInt", "CLBlastZhpmv", {{"n", 46342}}, {"ap_buffer", "x_buffer", "y_buffer"}, kRefused},
        {"CtpmvPackedProductsPastAnInt", "CLBlastCtpmv", {{"n", 46342}}, {"ap_buffer", "x_buffer"}, kRefused},
        {"SsprPackedProductsFillAnInt", "CLBlastSspr", {{"n", 46341}}, {"ap_buffer", "x_buffer"}, kToCLBlast},
        {"SsprPackedProductsPastAnInt", "CLBlastSspr", {{"n", 46342}}, {"ap_buffer", "x_buffer"}, kRefused},
        {"Zhpr2PackedProductsPastAnInt", "CLBlastZhpr2", {{"n", 46342}}, {"ap_buffer", "x_buffer", "y_buffer"}, kRefused},

        // Band matrices: the band's edge y + kl + 1 reaches the stored columns plus the band below the
        // diagonal, one column here.
        {"SgbmvBandEdgeFillsAnInt", "CLBlastSgbmv", rowMajorBand(kIntLimit - 2), {"a_buffer"}, kToCLBlast},
        {"SgbmvBandEdgePastAnInt", "CLBlastSgbmv", rowMajorBand(kIntLimit - 1), {"a_buffer"}, kRefused},
        {"SgbmvColumnMajorBandEdgeFillsAnInt", "CLBlastSgbmv", columnMajorBand(kIntLimit - 2), {"a_buffer"},
         kToCLBlast, 0, kColumnMajor},
        {"SgbmvColumnMajorBandEdgePastAnInt", "CLBlastSgbmv", columnMajorBand(kIntLimit - 1), {"a_buffer"},
         kRefused, 0, kColumnMajor},
        {"SsbmvBandEdgeFillsAnInt", "CLBlastSsbmv", oneColumnBand(kIntLimit - 2), {"a_buffer"}, kToCLBlast},
        {"SsbmvBandEdgePastAnInt", "CLBlastSsbmv", oneColumnBand(kIntLimit - 1), {"a_buffer"}, kRefused},
        {"ChbmvBandEdgePastAnInt", "CLBlastChbmv", oneColumnBand(kIntLimit - 1), {"a_buffer"}, kRefused},
        {"ZtbmvBandEdgePastAnInt", "CLBlastZtbmv", oneColumnBand(kIntLimit - 1), {"a_buffer", "x_buffer"}, kRefused},

        // trsm's inversion of A's diagonal blocks forms 16 (a_ld + 1) for every block; with k = m = 9 no
        // index of A comes near an int.
        {"StrsmDiagonalBlockStrideFillsAnInt", "CLBlastStrsm", {{"a_ld", 134217726}}, {"a_buffer"}, kToCLBlast},
        {"StrsmDiagonalBlockStridePastAnInt", "CLBlastStrsm", {{"a_ld", 134217727}}, {"a_buffer"}, kRefused},
        {"ZtrsmDiagonalBlockStridePastAnInt", "CLBlastZtrsm", {{"a_ld", 134217727}}, {"a_buffer"}, kRefused},
    };
}

class KernelIntTest : public testing::TestWithParam<KernelIntCase>
{
};

TEST_P(KernelIntTest, IntPastTheEdgeIsRefusedAndTheLastOneGoesToCLBlast)
{
    const KernelIntCase& intCase = GetParam();
    const FencedCall fenced(intCase.routine, intCase.sizes, intCase.configuration);
    const BufferSet& buffers = fenced.buffers;
    const RoutineCall& call = fenced.call;

    std::map<cl_mem, size_t> reported;
    for (const char* buffer : intCase.large) reported[buffers.handle(buffer)] = kReportedBytes;
    const ReportedBufferSizes held(reported);
    std::optional<ReportedWorkGroupLimit> workGroup;
    if (intCase.workGroup != 0) workGroup.emplace(intCase.workGroup);
    if (intCase.expected.verdict == Verdict::Refused)
    {
        expectRefusedThroughJava(fenced.env, call, buffers, intCase.expected.status);
        return;
    }
    expectCLBlastsOwnRefusalThroughJava(fenced);
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfOperand, KernelIntTest, testing::ValuesIn(kernelIntCases()),
                         [](const testing::TestParamInfo<KernelIntCase>& info) { return std::string(info.param.name); });
}
