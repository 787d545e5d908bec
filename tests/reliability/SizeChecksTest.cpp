// The size checks at the edges of the 64-bit range and of the kernels' 32-bit ints. On the ordinary
// road only whether CLBlast's arithmetic wraps or an int of the kernels passes 2^31 - 1 matters; on the
// measured road the buffers' sizes and the kernels' accesses decide, and what CLBlast refuses before it
// starts work is left to CLBlast.

#include <gtest/gtest.h>

#include "Level3Temporaries.h"
#include "SizeChecks.h"
#include "TestOpenCL.h"
#include "TestTunings.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace
{
// The largest size_t, used as an offset or index: one step forward from it wraps to 0, so a vector
// that starts here looks small to arithmetic that wraps.
constexpr size_t kLast = SIZE_MAX;
// Equal to kLast but used as an increment: adding it steps one element back modulo 2^64, so 3 +
// kNegativeOne is 2.
constexpr size_t kNegativeOne = SIZE_MAX;  // a Java long of -1, as CLBlast receives it

// One case for the ordinary road: the calls it makes on a SpanFinder and whether they leave
// anything for the measured road.
struct SpanCase
{
    const char* name;
    // The calls run in order on one finder; they can be chained, since each returns the finder.
    std::function<void(SpanFinder&)> checks;
    // What finder.mustMeasure() is expected to answer once every check has run.
    bool mustMeasure;
};

// gtest prints a parameter with this; printing only the name keeps the std::function out of
// failure messages.
void PrintTo(const SpanCase& spanCase, std::ostream* out) { *out << spanCase.name; }

class SpanFinderTest : public testing::TestWithParam<SpanCase>
{
};

// Builds a finder on the test queue, runs the case's checks and compares the finder's single
// yes-or-no answer.
TEST_P(SpanFinderTest, FindsWhereCLBlastsArithmeticWrapsOrAnIndexPassesAnInt)
{
    cl_command_queue queue = testDevice().queue;
    // The finder keeps the queue's address, so the local queue has to stay alive until the
    // finder's last use below.
    SpanFinder finder(&queue);
    GetParam().checks(finder);
    EXPECT_EQ(finder.mustMeasure(), GetParam().mustMeasure);
}

// A null buffer: no expected answer in the span cases changes with the buffer, only with the
// arithmetic on sizes, offsets and increments.
const Memory kAnyBuffer(nullptr);
// 2^31, one past the largest 32-bit signed int: index kIntLimit - 1 is the last one a kernel's int
// can hold.
constexpr size_t kIntLimit = size_t{1} << 31;

// Column-major gemms without transposes. A 2^20 cube pads to terabytes on any tiles.
GemmTemporary<float> gemmOf(size_t m, size_t n, size_t k, size_t offsets = 1)
{
    // The same offset goes to all three matrices, and the leading dimensions m, k and m equal the
    // row counts of column-major A, B and C, so each matrix is tightly packed.
    return {CLBlastLayoutColMajor, CLBlastTransposeNo, CLBlastTransposeNo, m, n, k, offsets, m, offsets, k, offsets, m};
}
// Each matrix of this cube holds 2^20 × 2^20 = 2^40 floats, 4 TiB before any padding.
const GemmTemporary<float> kBeyondEveryDevice = gemmOf(size_t{1} << 20, size_t{1} << 20, size_t{1} << 20);

// CLBlast takes its indirect road from m·n·k of the cube of its tuned threshold on; below it, the direct
// road allocates nothing. Read when a test runs: the tuning is set after the cases are registered.
size_t indirectThresholdCubed()
{
    // Read from the tuning at each call, so the value used is the one in force when the test runs.
    // A threshold of 512, for example, gives 512³ = 134217728.
    const size_t threshold = tuningParameter("GemmRoutine", CLBlastPrecisionSingle, "XGEMM_MIN_INDIRECT_SIZE");
    return threshold * threshold * threshold;
}

// A 1×1×k gemm just below the threshold, k within an int: its bound still passes 2^31 elements wherever
// the threshold passes 101, so the checks ask CLBlast, which answers no temporary.
GemmTemporary<float> directRoadGemm() { return gemmOf(1, 1, std::min(indirectThresholdCubed(), kIntLimit) - 1); }

// Kernel ints whose largest value grows with the work-groups.
struct ThroughWorkGroups
{
    // The part of the kernel int's largest value that does not depend on the work-group size.
    size_t fixed;

    // Adding through Span records an overflow instead of wrapping silently. With fixed =
    // kernelIntMax - assumedLargestWorkGroup, the sum at the assumed work-group is exactly
    // kernelIntMax.
    Span largest(size_t workGroup) const { return Span(fixed) + workGroup; }
};

// A left-side solve: its gemms on 16-row blocks run across all n columns. Across 2^36 columns even the
// smallest tiles give each such gemm terabytes of temporaries.
TriangularSolveGemms<float> solveOf(size_t n)
{
    // Side left with m = 40, so A is 40 × 40 and B is 40 × n, both with leading dimension 40 and
    // offset 0; the 40 rows split into 16-row blocks.
    return {CLBlastLayoutColMajor, CLBlastSideLeft, CLBlastTriangleUpper, CLBlastTransposeNo, 40, n, 0, 40, 0, 40};
}
// 2^36 columns: the block gemms' temporaries pass any device even with the smallest tiles.
const TriangularSolveGemms<float> kSolveBeyondEveryDevice = solveOf(size_t{1} << 36);

// Worked edges: two elements from 2^31 - 2 end at 2^31 - 1, and from 2^31 - 1 they end at 2^31.
// Three elements in steps of 2^30 end at 2^31. A 2^16 × 2^15 matrix with leading dimension 2^16
// ends at 2^16 · (2^15 - 1) + 2^16 - 1 = 2^31 - 1. A packed triangle of 65535 holds 2147450880
// elements, and one of 65536 holds 2147516416, past 2^31 - 1. Three elements from 6 in steps of
// 2^63 end at 6 + 2^64, which wraps back to 6.
INSTANTIATE_TEST_SUITE_P(
    Edges, SpanFinderTest,
    testing::Values(
        SpanCase{"LastIndexThatFitsAnInt", [](SpanFinder& c) { c.vector(kAnyBuffer, 2, kIntLimit - 2, 1, vectorX); }, false},
        SpanCase{"FirstIndexPastAnInt", [](SpanFinder& c) { c.vector(kAnyBuffer, 2, kIntLimit - 1, 1, vectorX); }, true},
        SpanCase{"IndexPastAnIntThroughTheIncrement", [](SpanFinder& c) { c.vector(kAnyBuffer, 3, 0, kIntLimit / 2, vectorY); }, true},
        SpanCase{"NegativeIncrementOfAOneElementVector", [](SpanFinder& c) { c.vector(kAnyBuffer, 1, 3, kNegativeOne, vectorX); }, false},
        SpanCase{"NegativeIncrementOfTwoElements", [](SpanFinder& c) { c.vector(kAnyBuffer, 2, 3, kNegativeOne, vectorX); }, true},
        SpanCase{"ZeroLengthVector", [](SpanFinder& c) { c.vector(kAnyBuffer, 0, 3, 1, vectorX); }, true},
        SpanCase{"VectorThatWrapsToASmallSpan", [](SpanFinder& c) { c.vector(kAnyBuffer, 3, 6, kLast / 2 + 1, vectorX); }, true},
        SpanCase{"MatrixEndingOnTheLastIntIndex",
                 [](SpanFinder& c) { c.matrix(kAnyBuffer, size_t{1} << 16, size_t{1} << 15, 0, size_t{1} << 16, matrixC); }, false},
        SpanCase{"MatrixOneElementPastTheLastIntIndex",
                 [](SpanFinder& c) { c.matrix(kAnyBuffer, size_t{1} << 16, size_t{1} << 15, 1, size_t{1} << 16, matrixC); }, true},
        SpanCase{"ProductOfTwoSizesThatWrapsToOne",
                 [](SpanFinder& c) { c.matrix(kAnyBuffer, 1, (size_t{1} << 32) + 1, 0, size_t{1} << 32, matrixA); }, true},
        SpanCase{"BandOfTheLastIntIndex", [](SpanFinder& c) { c.matrix(kAnyBuffer, Span(kIntLimit - 2) + 1 + 1, 1, 0, kIntLimit, matrixA); }, false},
        SpanCase{"PackedTriangleWithinAnInt", [](SpanFinder& c) { c.packed(kAnyBuffer, 65535, 0, matrixA); }, false},
        SpanCase{"PackedTrianglePastAnInt", [](SpanFinder& c) { c.packed(kAnyBuffer, 65536, 0, matrixA); }, true},
        SpanCase{"PackedTriangleWhoseProductWrapsToAnIntIndex", [](SpanFinder& c) { c.packed(kAnyBuffer, size_t{1} << 32, 0, matrixA); }, true},
        SpanCase{"ScalarAtTheLastIntIndex", [](SpanFinder& c) { c.scalar(kAnyBuffer, kIntLimit - 1); }, false},
        SpanCase{"IndexResultPastAnInt", [](SpanFinder& c) { c.index(kAnyBuffer, kIntLimit); }, true},
        SpanCase{"ScalarPastTheEndOfMemory", [](SpanFinder& c) { c.scalar(kAnyBuffer, kLast); }, true},
        SpanCase{"DimensionThatFillsAnInt", [](SpanFinder& c) { c.dimensions({7, kIntLimit - 1}); }, false},
        SpanCase{"DimensionPastAnInt", [](SpanFinder& c) { c.dimensions({7, kIntLimit}); }, true},
        SpanCase{"GemmTemporaryBeyondTheDevice", [](SpanFinder& c) { c.temporaries(kBeyondEveryDevice); }, true},
        SpanCase{"GemmOnTheDirectRoad", [](SpanFinder& c) { c.temporaries(directRoadGemm()); }, false},
        SpanCase{"GemmWhoseBoundFitsEveryDevice", [](SpanFinder& c) { c.temporaries(gemmOf(128, 128, 128, 0)); }, false},
        SpanCase{"SolveWhoseBlockGemmsPassTheDevice", [](SpanFinder& c) { c.temporaries(kSolveBeyondEveryDevice); }, true},
        SpanCase{"SolveWhoseGemmsFit", [](SpanFinder& c) { c.temporaries(solveOf(64)); }, false},
        SpanCase{"RankUpdateBeyondTheDevice",
                 [](SpanFinder& c) { c.temporaries(RankUpdateTemporary<float>{1, size_t{1} << 40}); }, true},
        SpanCase{"RankUpdateBelowTheDevicesLimit",
                 [](SpanFinder& c) { c.temporaries(RankUpdateTemporary<float>{4096, 4096}); }, false},
        // The ordinary road asks no device: work-groups as large as assumed decide.
        SpanCase{"KernelIntsThatHoldWithTheAssumedWorkGroups",
                 [](SpanFinder& c) { c.kernelInts(ThroughWorkGroups{kernelIntMax - assumedLargestWorkGroup}); }, false},
        SpanCase{"KernelIntsPastTheEdgeWithTheAssumedWorkGroups",
                 [](SpanFinder& c) { c.kernelInts(ThroughWorkGroups{kernelIntMax - assumedLargestWorkGroup + 1}); }, true},
        SpanCase{"OneWrapAmongOrdinarySpans",
                 [](SpanFinder& c) {
                     // The 8 × 8 matrix and the first vector stay in range. The last vector starts
                     // at kLast and wraps to 0 on its second element, and that one wrap is enough
                     // to make the finder measure.
                     c.matrix(kAnyBuffer, 8, 8, 0, 8, matrixA).vector(kAnyBuffer, 8, 0, 1, vectorX)
                         .vector(kAnyBuffer, 8, kLast, 1, vectorY);
                 },
                 true}),
    [](const testing::TestParamInfo<SpanCase>& info) { return std::string(info.param.name); });

// Buffers of known size (what the measured road asks OpenCL), and the test queue.
Memory bytes(size_t count) { return Memory::ofBytes(count); }
// 2^40 bytes hold 2^38 four-byte elements, far past 2^31. Memory::ofBytes records the size without
// a device having to allocate it.
constexpr size_t kBeyondAnInt = size_t{1} << 40;

// One case for the measured road: an element size, the checks to run and the status the checks
// must give.
struct MeasuredCase
{
    const char* name;
    // Bytes per element, which turn element indices into buffer bytes: 4 for float, 16 for
    // cl_double2.
    size_t elementBytes;
    std::function<void(MeasuredSizes&)> checks;
    // CLBlastSuccess means the checks let the call through; a CLBlast refusal is then left for
    // CLBlast to make.
    CLBlastStatusCode verdict;
};

void PrintTo(const MeasuredCase& measuredCase, std::ostream* out) { *out << measuredCase.name; }

class MeasuredSizesTest : public testing::TestWithParam<MeasuredCase>
{
};

TEST_P(MeasuredSizesTest, Verdict)
{
    cl_command_queue queue = testDevice().queue;
    // The measured checks take the element size and the queue's address; the queue must outlive
    // them.
    MeasuredSizes checks(GetParam().elementBytes, &queue);
    GetParam().checks(checks);
    // verdict() gives one status for the whole sequence, so the order of the checks decides which
    // refusal wins.
    EXPECT_EQ(checks.verdict(), GetParam().verdict);
}

// Worked edges: 16 bytes hold 4 floats, so 4 elements backwards from 3 touch 3, 2, 1 and 0, while
// from 2 they reach index -1. 28 bytes hold 7 floats, so 6, 4, 2 and 0 fit. An offset of 2^62
// floats is 2^64 bytes, which wraps to 0, as does 2^61 at eight bytes. kLast / 16 + 1 is 2^60, and
// 2^60 × 16 also wraps to 0. In 12 bytes, 4 floats fail CLBlast's own test, so the checks leave
// that refusal to CLBlast.
INSTANTIATE_TEST_SUITE_P(
    Edges, MeasuredSizesTest,
    testing::Values(
        MeasuredCase{"BackwardsFromTheLastElement", 4, [](MeasuredSizes& c) { c.vector(bytes(16), 4, 3, kNegativeOne, vectorX); },
                     CLBlastSuccess},
        MeasuredCase{"BackwardsFromOneElementShort", 4, [](MeasuredSizes& c) { c.vector(bytes(16), 4, 2, kNegativeOne, vectorX); },
                     CLBlastInsufficientMemoryX},
        MeasuredCase{"BackwardsInStridesOfTwo", 4, [](MeasuredSizes& c) { c.vector(bytes(28), 4, 6, kNegativeOne - 1, vectorY); },
                     CLBlastSuccess},
        MeasuredCase{"BackwardsFromPastTheEnd", 4, [](MeasuredSizes& c) { c.vector(bytes(16), 2, 4, kNegativeOne, vectorY); },
                     CLBlastInsufficientMemoryY},
        MeasuredCase{"OffsetThatWrapsCLBlastsTestPastTheBuffer", 4,
                     [](MeasuredSizes& c) { c.vector(bytes(16), 2, (size_t{1} << 62), 1, vectorY); },
                     CLBlastInsufficientMemoryY},
        MeasuredCase{"EightByteOffsetThatWrapsOnlyAtEightBytes", 8,
                     [](MeasuredSizes& c) { c.matrix(bytes(64), 2, 2, size_t{1} << 61, 2, matrixB); },
                     CLBlastInsufficientMemoryB},
        MeasuredCase{"TooSmallByCLBlastsOwnTestIsLeftToCLBlast", 4,
                     [](MeasuredSizes& c) { c.vector(bytes(12), 4, 0, 1, vectorX); }, CLBlastSuccess},
        MeasuredCase{"InvalidBufferIsLeftToCLBlast", 4,
                     [](MeasuredSizes& c) { c.matrix(Memory(nullptr), 2, size_t{1} << 62, 0, 2, matrixA); }, CLBlastSuccess},
        MeasuredCase{"LeadingDimensionTooSmallIsLeftToCLBlast", 4,
                     [](MeasuredSizes& c) { c.matrix(bytes(16), 5, 2, kLast, 4, matrixA); }, CLBlastSuccess},
        MeasuredCase{"ZeroDimensionIsLeftToCLBlast", 4,
                     [](MeasuredSizes& c) { c.dimensions({3, 0}).vector(bytes(16), 3, kLast, 1, vectorX); }, CLBlastSuccess},
        MeasuredCase{"CLBlastsRefusalAfterAnAccessOutsideIsAnsweredForIt", 4,
                     [](MeasuredSizes& c) { c.vector(bytes(16), 3, kLast, 1, vectorX).vector(bytes(16), 3, 0, 0, vectorY); },
                     CLBlastInvalidIncrementY},
        MeasuredCase{"InvalidBufferAfterAnAccessOutside", 4,
                     [](MeasuredSizes& c) { c.vector(bytes(16), 3, kLast, 1, vectorX).scalar(Memory(nullptr), 0); },
                     CLBlastInvalidVectorScalar},
        MeasuredCase{"WorkBetweenAnAccessOutsideAndARefusal", 4,
                     [](MeasuredSizes& c) {
                         // x starts at kLast and so lies outside. work() marks a kernel as run, so
                         // A's later refusal, five rows with leading dimension 4, can no longer
                         // come first, and x's access decides.
                         c.vector(bytes(16), 3, kLast, 1, vectorX).work().matrix(bytes(16), 5, 2, 0, 4, matrixA);
                     },
                     CLBlastInsufficientMemoryX},
        MeasuredCase{"FirstOperandOutsideNamesTheBuffer", 4,
                     [](MeasuredSizes& c) {
                         // Three elements backwards from 1 touch 1, 0 and -1, outside; y is
                         // outside too, but the first operand found outside names the status.
                         c.vector(bytes(16), 3, 1, kNegativeOne, vectorX).vector(bytes(16), 3, kLast, 1, vectorY);
                     },
                     CLBlastInsufficientMemoryX},
        MeasuredCase{"PackedOffsetThatWrapsCLBlastsTest", 4,
                     [](MeasuredSizes& c) { c.packed(bytes(64), 2, size_t{1} << 62, matrixA); }, CLBlastInsufficientMemoryA},
        MeasuredCase{"IndexCountsFourBytesWhateverTheElements", 16,
                     [](MeasuredSizes& c) { c.index(bytes(8), (size_t{1} << 61) - 1); }, CLBlastSuccess},
        MeasuredCase{"ScalarWhoseBytesWrap", 16,
                     [](MeasuredSizes& c) { c.scalar(bytes(16), kLast / 16 + 1); }, CLBlastInsufficientMemoryScalar},
        MeasuredCase{"CopyBeyondTheDevice", 4,
                     [](MeasuredSizes& c) { c.copyOf(bytes(16), Span(kLast / 4)); }, CLBlastInvalidBufferSize},
        MeasuredCase{"CopyWhoseBytesWrapToZero", 4,
                     [](MeasuredSizes& c) { c.copyOf(bytes(16), Span(size_t{1} << 62)); }, CLBlastInvalidBufferSize},
        // What OpenCL answers where it refuses the copy; pocl lets a copy past a sub-buffer's end through.
        MeasuredCase{"CopyOfMoreThanTheSourceHolds", 4,
                     [](MeasuredSizes& c) { c.copyOf(bytes(16), Span(5)); }, CLBlastInvalidValue},
        MeasuredCase{"CopyOfAllTheSourceHolds", 4, [](MeasuredSizes& c) { c.copyOf(bytes(16), Span(4)); }, CLBlastSuccess},
        MeasuredCase{"EmptyCopyGoesIntoNoBuffer", 4,
                     [](MeasuredSizes& c) {
                         // The copy's size n · inc + offset is 4 · (2^64 - 1) + 4, which wraps to
                         // 0 elements.
                         const Memory copy = c.copyOf(bytes(64), Span(4) * kNegativeOne + 4);
                         // reaches() puts the vector on the copy; an empty copy has no buffer, so
                         // the status is CLBlastInvalidMemObject.
                         c.reaches(copy, 4, 4, kNegativeOne, vectorX);
                     },
                     CLBlastInvalidMemObject},
        MeasuredCase{"CopyFromNoBuffer", 4, [](MeasuredSizes& c) { c.copyOf(Memory(nullptr), Span(4)); },
                     CLBlastInvalidMemObject},
        // No kernel runs before the copy: its refusal stands whatever an earlier operand reaches.
        MeasuredCase{"CopyPastTheSourceAfterAnAccessOutside", 4,
                     [](MeasuredSizes& c) {
                         // Four elements from 2^64 - 3 in steps of 3 wrap to 0, 3 and 6, but the
                         // first one lies past the 32-byte buffer.
                         c.vector(bytes(32), 4, kLast - 2, 3, vectorX);
                         // 4 · 3 + 2^64 - 3 wraps to 9 elements, 36 bytes, more than the 32-byte
                         // source holds, so OpenCL's refusal of the copy stands ahead of x.
                         c.copyOf(bytes(32), Span(4) * 3 + (kLast - 2));
                     },
                     CLBlastInvalidValue},
        MeasuredCase{"EmptyCopyAfterAnAccessOutside", 4,
                     [](MeasuredSizes& c) {
                         // One float at index kLast lies outside a 4-byte buffer.
                         c.vector(bytes(4), 1, kLast, 1, vectorX);
                         // 1 + kLast wraps to 0: the copy is empty, and its refusal outranks the
                         // access before it.
                         c.copyOf(bytes(4), Span(1) + kLast);
                     },
                     CLBlastInvalidMemObject},
        MeasuredCase{"CopyThatFitsLeavesAnAccessOutsideRefused", 4,
                     [](MeasuredSizes& c) {
                         // Four elements backwards from 2 reach index -1.
                         c.vector(bytes(64), 4, 2, kNegativeOne, vectorX);
                         // 4 · (-1) + 6 gives 2 elements, 8 bytes, which fit in 64 bytes, so the
                         // copy passes and x's access outside decides.
                         c.copyOf(bytes(64), Span(4) * kNegativeOne + 6);
                     },
                     CLBlastInsufficientMemoryX},
        MeasuredCase{"CopyAfterARefusal", 4,
                     [](MeasuredSizes& c) { c.dimensions({0}); c.copyOf(bytes(16), Span(kLast / 4)); }, CLBlastSuccess},
        MeasuredCase{"BackwardsOnAnUntestedCopyTooShortForIt", 16,
                     [](MeasuredSizes& c) {
                         // 7 · (-1) + 13 gives 6 elements of 16 bytes, 96 bytes, well inside the
                         // 1024-byte source.
                         const Memory copy = c.copyOf(bytes(1024), Span(7) * kNegativeOne + 13);
                         // Backwards from 13, the vector needs 14 elements, more than the copy's
                         // 6. CLBlast does not test a vector on the copy, so the checks refuse it.
                         c.reaches(copy, 7, 13, kNegativeOne, vectorX);
                     },
                     CLBlastInsufficientMemoryX},
        MeasuredCase{"ForwardsOnAnUntestedCopy", 16,
                     [](MeasuredSizes& c) {
                         // 7 · 2 + 13 gives 27 elements.
                         const Memory copy = c.copyOf(bytes(1024), Span(7) * 2 + 13);
                         // Seven elements from 13 in steps of 2 end at 25, inside the copy's 27.
                         c.reaches(copy, 7, 13, 2, vectorX);
                     },
                     CLBlastSuccess},
        MeasuredCase{"BackwardsOnTheCopyIsRefusedByCLBlast", 4,
                     [](MeasuredSizes& c) {
                         // 4 · (-1) + 6 gives 2 elements.
                         const Memory copy = c.copyOf(bytes(64), Span(4) * kNegativeOne + 6);
                         // Through vector() this operand is one that CLBlast tests itself. It
                         // reaches index 6 of a 2-element copy, and CLBlast refuses it on its own,
                         // so the checks let it through.
                         c.vector(copy, 4, 6, kNegativeOne, vectorX);
                     },
                     CLBlastSuccess},
        // CLBlast's temporaries come after its tests and before its first kernel.
        MeasuredCase{"TemporaryBeyondTheDevice", 4,
                     [](MeasuredSizes& c) { c.matrix(bytes(64), 4, 4, 0, 4, matrixA).temporaries(kBeyondEveryDevice); },
                     CLBlastInvalidBufferSize},
        MeasuredCase{"TemporaryAfterARefusalOfCLBlast", 4,
                     [](MeasuredSizes& c) { c.matrix(bytes(64), 4, 4, 0, 3, matrixA).temporaries(kBeyondEveryDevice); },
                     CLBlastSuccess},
        MeasuredCase{"TemporaryOutranksAnAccessOutside", 4,
                     [](MeasuredSizes& c) { c.vector(bytes(16), 3, kLast, 1, vectorX).temporaries(kBeyondEveryDevice); },
                     CLBlastInvalidBufferSize},
        MeasuredCase{"DirectRoadLeavesAnAccessOutsideRefused", 4,
                     [](MeasuredSizes& c) { c.vector(bytes(16), 3, kLast, 1, vectorX).temporaries(directRoadGemm()); },
                     CLBlastInsufficientMemoryX},
        MeasuredCase{"WorkBeforeATemporaryLeavesAnAccessOutsideRefused", 4,
                     [](MeasuredSizes& c) {
                         // With a kernel run before the temporary, the temporary no longer
                         // outranks x's earlier access outside, unlike
                         // TemporaryOutranksAnAccessOutside.
                         c.vector(bytes(16), 3, kLast, 1, vectorX).work().temporaries(kBeyondEveryDevice);
                     },
                     CLBlastInsufficientMemoryX},
        MeasuredCase{"RankUpdateBeyondTheDevice", 16,
                     [](MeasuredSizes& c) { c.temporaries(RankUpdateTemporary<cl_double2>{size_t{1} << 20, 1}); },
                     CLBlastInvalidBufferSize},
        MeasuredCase{"SolveWhoseBlockGemmsPassTheDevice", 4,
                     [](MeasuredSizes& c) { c.temporaries(kSolveBeyondEveryDevice); }, CLBlastInvalidBufferSize},
        MeasuredCase{"AllocationBeyondTheDevice", 4,
                     [](MeasuredSizes& c) { c.allocation(Span(size_t{1} << 20) * (size_t{1} << 20)); },
                     CLBlastInvalidBufferSize},
        MeasuredCase{"AllocationWhoseBytesWrapToZero", 4,
                     [](MeasuredSizes& c) { c.allocation(Span(size_t{1} << 62)); }, CLBlastInvalidBufferSize},
        MeasuredCase{"NoElementsAllocateNothing", 4, [](MeasuredSizes& c) { c.allocation(Span(0)); }, CLBlastSuccess},
        MeasuredCase{"AllocationOutranksAnAccessOutside", 4,
                     [](MeasuredSizes& c) {
                         // 2^20 · 2^20 = 2^40 floats, 4 TiB, outranks x's access outside because
                         // no kernel runs between them.
                         c.vector(bytes(16), 3, kLast, 1, vectorX).allocation(Span(size_t{1} << 20) * (size_t{1} << 20));
                     },
                     CLBlastInvalidBufferSize},
        MeasuredCase{"AllocationThatFitsLeavesAnAccessOutsideRefused", 4,
                     [](MeasuredSizes& c) { c.vector(bytes(16), 3, kLast, 1, vectorX).allocation(Span(1024)); },
                     CLBlastInsufficientMemoryX},
        // Buffers that hold elements past an int's reach, as no device here makes them.
        MeasuredCase{"LastIntIndexIsLeftToCLBlast", 4,
                     [](MeasuredSizes& c) { c.vector(bytes(kBeyondAnInt), 2, kIntLimit - 2, 1, vectorX); }, CLBlastSuccess},
        MeasuredCase{"IndexPastAnIntIsNotImplemented", 4,
                     [](MeasuredSizes& c) { c.vector(bytes(kBeyondAnInt), 2, kIntLimit - 1, 1, vectorX); },
                     CLBlastNotImplemented},
        MeasuredCase{"BackwardsFromPastAnInt", 4,
                     [](MeasuredSizes& c) { c.vector(bytes(kBeyondAnInt), 2, kIntLimit, kNegativeOne, vectorY); },
                     CLBlastNotImplemented},
        MeasuredCase{"MatrixEndingOnTheLastIntIndex", 4,
                     [](MeasuredSizes& c) { c.matrix(bytes(kBeyondAnInt), size_t{1} << 16, size_t{1} << 15, 0, size_t{1} << 16, matrixC); },
                     CLBlastSuccess},
        MeasuredCase{"MatrixOneElementPastTheLastIntIndex", 4,
                     [](MeasuredSizes& c) { c.matrix(bytes(kBeyondAnInt), size_t{1} << 16, size_t{1} << 15, 1, size_t{1} << 16, matrixC); },
                     CLBlastNotImplemented},
        MeasuredCase{"PackedTrianglePastAnInt", 8,
                     [](MeasuredSizes& c) { c.packed(bytes(kBeyondAnInt), 65536, 0, matrixA); }, CLBlastNotImplemented},
        MeasuredCase{"ScalarPastAnInt", 8, [](MeasuredSizes& c) { c.scalar(bytes(kBeyondAnInt), kIntLimit); },
                     CLBlastNotImplemented},
        MeasuredCase{"IndexResultAtTheLastIntIndex", 16, [](MeasuredSizes& c) { c.index(bytes(kBeyondAnInt), kIntLimit - 1); },
                     CLBlastSuccess},
        MeasuredCase{"DimensionPastAnIntWithEveryAccessInside", 1,
                     [](MeasuredSizes& c) { c.dimensions({kIntLimit}).vector(bytes(kBeyondAnInt), kIntLimit, 0, 1, vectorX); },
                     CLBlastNotImplemented},
        // symm makes A full with a kernel before it tests B: a dimension past an int that only B's
        // test would show leaves B's refusal to come first; an index past an int in A does not.
        MeasuredCase{"CLBlastsRefusalAfterWorkAndADimensionPastAnInt", 4,
                     [](MeasuredSizes& c) {
                         // The dimension past an int shows only in B's test, and B's leading
                         // dimension of 4 is smaller than its kIntLimit rows. Since A is filled by
                         // a kernel first, CLBlast's refusal of B comes first.
                         c.dimensions({4, kIntLimit}).matrix(bytes(64), 4, 4, 0, 4, matrixA).work()
                             .matrix(bytes(64), kIntLimit, 4, 0, 4, matrixB);
                     },
                     CLBlastInvalidLeadDimB},
        MeasuredCase{"WorkAfterAnIndexPastAnInt", 4,
                     [](MeasuredSizes& c) {
                         // A's offset of 2^31 is an index past an int that shows before the
                         // kernel, so the refusal stands even though B's leading dimension is too
                         // small.
                         c.matrix(bytes(kBeyondAnInt), 4, 4, kIntLimit, 4, matrixA).work()
                             .matrix(bytes(64), 8, 4, 0, 4, matrixB);
                     },
                     CLBlastNotImplemented},
        MeasuredCase{"CLBlastsRefusalAfterAnIndexPastAnIntIsAnsweredForIt", 4,
                     [](MeasuredSizes& c) {
                         // Five floats do not fit in 16 bytes; CLBlast refuses y itself before any
                         // kernel, so its refusal is answered ahead of x's index past an int.
                         c.vector(bytes(kBeyondAnInt), 2, kIntLimit, 1, vectorX).vector(bytes(16), 5, 0, 1, vectorY);
                     },
                     CLBlastInsufficientMemoryY},
        // A kernel's int past 2^31 - 1 is refused where an index past an int is.
        MeasuredCase{"KernelIntPastTheEdge", 4, [](MeasuredSizes& c) { c.kernelInts(ThroughWorkGroups{kIntLimit}); },
                     CLBlastNotImplemented},
        MeasuredCase{"AccessOutsideOutranksAKernelInt", 4,
                     [](MeasuredSizes& c) {
                         // An access outside a buffer wins over a kernel int past the edge, even
                         // when the kernel int is found first.
                         c.kernelInts(ThroughWorkGroups{kIntLimit}).vector(bytes(16), 3, kLast, 1, vectorX);
                     },
                     CLBlastInsufficientMemoryX},
        MeasuredCase{"CLBlastsRefusalAfterAKernelIntIsAnsweredForIt", 4,
                     [](MeasuredSizes& c) {
                         // A zero increment of y is refused by CLBlast before any kernel, so that
                         // refusal is answered ahead of the kernel int.
                         c.kernelInts(ThroughWorkGroups{kIntLimit}).vector(bytes(16), 3, 0, 0, vectorY);
                     },
                     CLBlastInvalidIncrementY},
        MeasuredCase{"WorkAfterAKernelIntSettlesIt", 4,
                     [](MeasuredSizes& c) {
                         // Once a kernel has run after the kernel int, the later refusal can no
                         // longer come first, and CLBlastNotImplemented stands.
                         c.kernelInts(ThroughWorkGroups{kIntLimit}).work().vector(bytes(16), 3, 0, 0, vectorY);
                     },
                     CLBlastNotImplemented},
        MeasuredCase{"AccessOutsideOutranksAnEarlierIndexPastAnInt", 4,
                     [](MeasuredSizes& c) {
                         // y's access from kLast is outside its buffer, and that outranks x's
                         // earlier index past an int.
                         c.vector(bytes(kBeyondAnInt), 2, kIntLimit, 1, vectorX).vector(bytes(16), 3, kLast, 1, vectorY);
                     },
                     CLBlastInsufficientMemoryY}),
    [](const testing::TestParamInfo<MeasuredCase>& info) { return std::string(info.param.name); });

TEST(MeasuredSizesQueueTest, InvalidQueueIsLeftToCLBlastWhateverFollows)
{
    // No queue: CLBlast refuses the call on the queue itself, so the checks refuse nothing, not
    // even an access outside.
    cl_command_queue noQueue = nullptr;
    MeasuredSizes checks(4, &noQueue);
    checks.vector(bytes(16), 3, kLast, 1, vectorX);
    EXPECT_EQ(checks.verdict(), CLBlastSuccess);
}

// Past the assumed work-groups, the measured road asks the device for its own.
TEST(MeasuredSizesWorkGroupTest, TheDevicesLargestWorkGroupDecidesPastTheAssumedOne)
{
    // The device's own largest work-group size, which the measured road uses in place of the
    // assumed one.
    size_t largest = 0;
    ASSERT_EQ(clGetDeviceInfo(testDevice().device, CL_DEVICE_MAX_WORK_GROUP_SIZE, sizeof(largest), &largest, nullptr),
              CL_SUCCESS);
    // The device must allow less than assumed, or the two cases below could not tell the device's
    // number from the assumed one.
    ASSERT_LT(largest, assumedLargestWorkGroup);
    cl_command_queue queue = testDevice().queue;
    // Values on each side of the edge: with the device's size, kernelIntMax - largest ends exactly
    // at kernelIntMax, and one more passes it.
    for (const auto& [fixed, verdict] : {std::pair{kernelIntMax - largest, CLBlastSuccess},
                                         std::pair{kernelIntMax - largest + 1, CLBlastNotImplemented}})
    {
        MeasuredSizes checks(4, &queue);
        checks.kernelInts(ThroughWorkGroups{fixed});
        // Streaming fixed names which of the two values failed.
        EXPECT_EQ(checks.verdict(), verdict) << fixed;
    }
}

// The direct-road cases hold only where the checks ask CLBlast and CLBlast answers no temporary: their
// bound passes what the checks let through unasked, and CLBlast's road turns at the threshold read.
TEST(GemmRoadTest, TheDirectRoadCaseIsAskedAndAllocatesNothing)
{
    cl_command_queue queue = testDevice().queue;
    const GemmTemporary<float> direct = directRoadGemm();
    // The bound the checks compute for themselves, as a Span that records whether it overflowed.
    const Span bound = direct.boundBytes();
    // The bound has to pass 2^31 floats, or overflow, so that the checks cannot settle this gemm
    // themselves and must ask CLBlast.
    EXPECT_TRUE(bound.overflows() || bound.wrapped() / sizeof(float) > kIntLimit) << "k " << direct.k;
    // Preset to SIZE_MAX so that a call which leaves bytes unset cannot pass the check for 0.
    size_t bytes = SIZE_MAX;
    // bytes() asks CLBlast through the queue and returns whether it got an answer.
    ASSERT_TRUE(direct.bytes(&queue, bytes));
    EXPECT_EQ(bytes, 0u) << "k " << direct.k;
    // At exactly the threshold cubed, m · n · k reaches the indirect road, which needs
    // temporaries.
    ASSERT_TRUE(gemmOf(1, 1, indirectThresholdCubed()).bytes(&queue, bytes));
    EXPECT_GT(bytes, 0u) << "at the threshold cubed";
}

// The device's answer decides past what every device allocates; without a device, nothing is refused,
// since CLBlast fails on the queue first.
TEST(DeviceLimitsTest, RefusesPastTheDevicesLargestAllocationOnly)
{
    cl_command_queue queue = testDevice().queue;
    cl_ulong largest = 0;
    ASSERT_EQ(clGetDeviceInfo(testDevice().device, CL_DEVICE_MAX_MEM_ALLOC_SIZE, sizeof(largest), &largest, nullptr),
              CL_SUCCESS);
    DeviceLimits limits(&queue);
    // The edge sits exactly at the device's largest allocation: that size passes, and one byte
    // more is refused.
    EXPECT_FALSE(limits.refuses(largest));
    EXPECT_TRUE(limits.refuses(largest + 1));

    cl_command_queue noQueue = nullptr;
    // Without a queue, no device limit is known.
    DeviceLimits unknown(&noQueue);
    // Even SIZE_MAX bytes is not refused, since CLBlast fails on the queue first.
    EXPECT_FALSE(unknown.refuses(SIZE_MAX));
    // Temporaries beyond every device are likewise let through when there is no device.
    EXPECT_EQ(unknown.temporaries(kBeyondEveryDevice), CLBlastSuccess);
}
}
