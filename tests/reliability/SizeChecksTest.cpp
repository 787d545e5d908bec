// The size checks at the edges of the 64-bit range. On the ordinary road only whether CLBlast's
// arithmetic wraps matters; on the measured road the buffers' sizes and the kernels' accesses decide,
// and what CLBlast refuses before it starts work is left to CLBlast.

#include <gtest/gtest.h>

#include "SizeChecks.h"
#include "TestOpenCL.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace
{
constexpr size_t kLast = SIZE_MAX;
constexpr size_t kNegativeOne = SIZE_MAX;  // a Java long of -1, as CLBlast receives it

struct WrapCase
{
    const char* name;
    size_t elementBytes;
    std::function<void(WrapFinder&)> checks;
    bool wraps;
};

void PrintTo(const WrapCase& wrapCase, std::ostream* out) { *out << wrapCase.name; }

class WrapFinderTest : public testing::TestWithParam<WrapCase>
{
};

TEST_P(WrapFinderTest, FindsWhereCLBlastsArithmeticWraps)
{
    WrapFinder finder(GetParam().elementBytes);
    GetParam().checks(finder);
    EXPECT_EQ(finder.wraps(), GetParam().wraps);
}

const Memory kAnyBuffer(nullptr);

INSTANTIATE_TEST_SUITE_P(
    Edges, WrapFinderTest,
    testing::Values(
        WrapCase{"VectorEndingOnTheLastByte", 1, [](WrapFinder& c) { c.vector(kAnyBuffer, 2, kLast - 2, 1, vectorX); }, false},
        WrapCase{"VectorOneBytePastTheLast", 1, [](WrapFinder& c) { c.vector(kAnyBuffer, 2, kLast - 1, 1, vectorX); }, true},
        WrapCase{"ElementSizeCarriesTheSpanPastTheLastByte", 16,
                 [](WrapFinder& c) { c.vector(kAnyBuffer, 1, (size_t{1} << 60) - 1, 1, vectorY); }, true},
        WrapCase{"EightByteElementsWrapWhereFourByteOnesDoNot", 8,
                 [](WrapFinder& c) { c.matrix(kAnyBuffer, 1, 1, size_t{1} << 61, 1, matrixA); }, true},
        WrapCase{"FourByteElementsBelowTheSameOffset", 4,
                 [](WrapFinder& c) { c.matrix(kAnyBuffer, 1, 1, size_t{1} << 61, 1, matrixA); }, false},
        WrapCase{"NegativeIncrementOfAOneElementVector", 4, [](WrapFinder& c) { c.vector(kAnyBuffer, 1, 3, kNegativeOne, vectorX); }, false},
        WrapCase{"NegativeIncrementOfTwoElements", 4, [](WrapFinder& c) { c.vector(kAnyBuffer, 2, 3, kNegativeOne, vectorX); }, true},
        WrapCase{"ZeroLengthVector", 4, [](WrapFinder& c) { c.vector(kAnyBuffer, 0, 3, 1, vectorX); }, true},
        WrapCase{"ProductOfTwoSizesBelowTheLimit", 1,
                 [](WrapFinder& c) { c.matrix(kAnyBuffer, 1, (size_t{1} << 32) + 1, 0, (size_t{1} << 32) - 1, matrixA); }, false},
        WrapCase{"ProductOfTwoSizesAtTheLimit", 1,
                 [](WrapFinder& c) { c.matrix(kAnyBuffer, 1, (size_t{1} << 32) + 1, 0, size_t{1} << 32, matrixA); }, true},
        WrapCase{"PackedTriangleBelowTheLimit", 1, [](WrapFinder& c) { c.packed(kAnyBuffer, (size_t{1} << 32) - 1, 0, matrixA); }, false},
        WrapCase{"PackedTriangleWhoseProductWraps", 1, [](WrapFinder& c) { c.packed(kAnyBuffer, size_t{1} << 32, 0, matrixA); }, true},
        WrapCase{"IndexCountsFourBytesWhateverTheElements", 16, [](WrapFinder& c) { c.index(kAnyBuffer, (size_t{1} << 62) - 2); }, false},
        WrapCase{"ScalarCountsTheElementSize", 16, [](WrapFinder& c) { c.scalar(kAnyBuffer, (size_t{1} << 62) - 2); }, true},
        WrapCase{"SmallCopy", 4, [](WrapFinder& c) { c.copyOf(kAnyBuffer, Span(1024)); }, false},
        WrapCase{"CopyLargerThanEveryDeviceAllocates", 4,
                 [](WrapFinder& c) { c.copyOf(kAnyBuffer, Span(smallestLargestAllocation / 4 + 1)); }, true},
        WrapCase{"OneWrapAmongOrdinarySpans", 4,
                 [](WrapFinder& c) {
                     c.matrix(kAnyBuffer, 8, 8, 0, 8, matrixA).vector(kAnyBuffer, 8, 0, 1, vectorX)
                         .vector(kAnyBuffer, 8, kLast, 1, vectorY);
                 },
                 true}),
    [](const testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

// Buffers of known size (what the measured road asks OpenCL), and the test queue.
Memory bytes(size_t count) { return Memory::ofBytes(count); }

struct MeasuredCase
{
    const char* name;
    size_t elementBytes;
    std::function<void(MeasuredSizes&)> checks;
    CLBlastStatusCode verdict;
};

void PrintTo(const MeasuredCase& measuredCase, std::ostream* out) { *out << measuredCase.name; }

class MeasuredSizesTest : public testing::TestWithParam<MeasuredCase>
{
};

TEST_P(MeasuredSizesTest, Verdict)
{
    cl_command_queue queue = testDevice().queue;
    MeasuredSizes checks(GetParam().elementBytes, &queue);
    GetParam().checks(checks);
    EXPECT_EQ(checks.verdict(), GetParam().verdict);
}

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
                         c.vector(bytes(16), 3, kLast, 1, vectorX).work().matrix(bytes(16), 5, 2, 0, 4, matrixA);
                     },
                     CLBlastInsufficientMemoryX},
        MeasuredCase{"FirstOperandOutsideNamesTheBuffer", 4,
                     [](MeasuredSizes& c) {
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
        MeasuredCase{"CopyOfMoreThanTheSourceHolds", 4,
                     [](MeasuredSizes& c) { c.copyOf(bytes(16), Span(5)); }, CLBlastSuccess},
        MeasuredCase{"EmptyCopyIsLeftToCLBlast", 4,
                     [](MeasuredSizes& c) {
                         const Memory copy = c.copyOf(bytes(64), Span(4) * kNegativeOne + 4);
                         c.reaches(copy, 4, 4, kNegativeOne, vectorX);
                     },
                     CLBlastSuccess},
        MeasuredCase{"CopyAfterARefusal", 4,
                     [](MeasuredSizes& c) { c.dimensions({0}); c.copyOf(bytes(16), Span(kLast / 4)); }, CLBlastSuccess},
        MeasuredCase{"BackwardsOnAnUntestedCopyTooShortForIt", 16,
                     [](MeasuredSizes& c) {
                         const Memory copy = c.copyOf(bytes(1024), Span(7) * kNegativeOne + 13);
                         c.reaches(copy, 7, 13, kNegativeOne, vectorX);
                     },
                     CLBlastInsufficientMemoryX},
        MeasuredCase{"ForwardsOnAnUntestedCopy", 16,
                     [](MeasuredSizes& c) {
                         const Memory copy = c.copyOf(bytes(1024), Span(7) * 2 + 13);
                         c.reaches(copy, 7, 13, 2, vectorX);
                     },
                     CLBlastSuccess},
        MeasuredCase{"BackwardsOnTheCopyIsRefusedByCLBlast", 4,
                     [](MeasuredSizes& c) {
                         const Memory copy = c.copyOf(bytes(64), Span(4) * kNegativeOne + 6);
                         c.vector(copy, 4, 6, kNegativeOne, vectorX);
                     },
                     CLBlastSuccess}),
    [](const testing::TestParamInfo<MeasuredCase>& info) { return std::string(info.param.name); });

TEST(MeasuredSizesQueueTest, InvalidQueueIsLeftToCLBlastWhateverFollows)
{
    cl_command_queue noQueue = nullptr;
    MeasuredSizes checks(4, &noQueue);
    checks.vector(bytes(16), 3, kLast, 1, vectorX);
    EXPECT_EQ(checks.verdict(), CLBlastSuccess);
}
}
