// The size checks at the edges of the 64-bit range: a span that ends on the last byte passes, one
// byte more is refused; what CLBlast rejects on its own goes to CLBlast, unless CLBlast starts work
// between the wrapping span and its rejection.

#include <gtest/gtest.h>

#include "SizeChecks.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace
{
constexpr size_t kLast = SIZE_MAX;

struct SizeCase
{
    const char* name;
    size_t elementBytes;
    std::function<SizeChecks&(SizeChecks&)> checks;
    CLBlastStatusCode verdict;
};

void PrintTo(const SizeCase& sizeCase, std::ostream* out) { *out << sizeCase.name; }

class SizeChecksTest : public testing::TestWithParam<SizeCase>
{
};

TEST_P(SizeChecksTest, Verdict)
{
    SizeChecks checks(GetParam().elementBytes);
    EXPECT_EQ(GetParam().checks(checks).verdict(), GetParam().verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, SizeChecksTest,
    testing::Values(
        SizeCase{"VectorEndingOnTheLastByte", 1, [](SizeChecks& c) -> SizeChecks& { return c.vector(2, kLast - 2, 1, CLBlastInsufficientMemoryX); },
                 CLBlastSuccess},
        SizeCase{"VectorOneBytePastTheLast", 1, [](SizeChecks& c) -> SizeChecks& { return c.vector(2, kLast - 1, 1, CLBlastInsufficientMemoryX); },
                 CLBlastInsufficientMemoryX},
        SizeCase{"ElementSizeCarriesTheSpanPastTheLastByte", 16,
                 [](SizeChecks& c) -> SizeChecks& { return c.vector(1, (size_t{1} << 60) - 1, 1, CLBlastInsufficientMemoryY); },
                 CLBlastInsufficientMemoryY},
        SizeCase{"NegativeIncrementOfAOneElementVector", 4, [](SizeChecks& c) -> SizeChecks& { return c.vector(1, 3, kLast, CLBlastInsufficientMemoryX); },
                 CLBlastSuccess},
        SizeCase{"NegativeIncrementOfTwoElements", 4, [](SizeChecks& c) -> SizeChecks& { return c.vector(2, 3, kLast, CLBlastInsufficientMemoryX); },
                 CLBlastInsufficientMemoryX},
        SizeCase{"ProductOfTwoSizesBelowTheLimit", 1,
                 [](SizeChecks& c) -> SizeChecks& { return c.matrix(1, (size_t{1} << 32) + 1, 0, (size_t{1} << 32) - 1, CLBlastInsufficientMemoryA); },
                 CLBlastSuccess},
        SizeCase{"ProductOfTwoSizesAtTheLimit", 1,
                 [](SizeChecks& c) -> SizeChecks& { return c.matrix(1, (size_t{1} << 32) + 1, 0, size_t{1} << 32, CLBlastInsufficientMemoryA); },
                 CLBlastInsufficientMemoryA},
        SizeCase{"PackedTriangleBelowTheLimit", 1, [](SizeChecks& c) -> SizeChecks& { return c.packed((size_t{1} << 32) - 1, 0, CLBlastInsufficientMemoryA); },
                 CLBlastSuccess},
        SizeCase{"PackedTriangleWhoseProductWraps", 1, [](SizeChecks& c) -> SizeChecks& { return c.packed(size_t{1} << 32, 0, CLBlastInsufficientMemoryA); },
                 CLBlastInsufficientMemoryA},
        SizeCase{"IndexCountsFourBytesWhateverTheElements", 16, [](SizeChecks& c) -> SizeChecks& { return c.index((size_t{1} << 62) - 2); },
                 CLBlastSuccess},
        SizeCase{"ScalarCountsTheElementSize", 16, [](SizeChecks& c) -> SizeChecks& { return c.scalar((size_t{1} << 62) - 2); },
                 CLBlastInsufficientMemoryScalar},
        SizeCase{"ZeroDimensionLeavesTheCallToCLBlast", 4,
                 [](SizeChecks& c) -> SizeChecks& { return c.dimensions({3, 0}).vector(3, kLast, 1, CLBlastInsufficientMemoryX); },
                 CLBlastSuccess},
        SizeCase{"ZeroIncrementLeavesTheCallToCLBlast", 4,
                 [](SizeChecks& c) -> SizeChecks& {
                     return c.vector(3, kLast, 1, CLBlastInsufficientMemoryX).vector(3, 0, 0, CLBlastInsufficientMemoryY);
                 },
                 CLBlastSuccess},
        SizeCase{"SmallLeadingDimensionAfterAWrapLeavesTheCallToCLBlast", 4,
                 [](SizeChecks& c) -> SizeChecks& {
                     return c.vector(3, kLast, 1, CLBlastInsufficientMemoryX).matrix(5, 2, 0, 4, CLBlastInsufficientMemoryA);
                 },
                 CLBlastSuccess},
        SizeCase{"WorkBetweenAWrapAndARejection", 4,
                 [](SizeChecks& c) -> SizeChecks& {
                     return c.vector(3, kLast, 1, CLBlastInsufficientMemoryX).work().matrix(5, 2, 0, 4, CLBlastInsufficientMemoryA);
                 },
                 CLBlastInsufficientMemoryX},
        SizeCase{"FirstWrapNamesTheBuffer", 4,
                 [](SizeChecks& c) -> SizeChecks& {
                     return c.vector(3, 0, kLast, CLBlastInsufficientMemoryX).vector(3, kLast, 1, CLBlastInsufficientMemoryY);
                 },
                 CLBlastInsufficientMemoryX},
        SizeCase{"LeadingDimensionComparedAsCLBlastWrapsIt", 4,
                 [](SizeChecks& c) -> SizeChecks& { return c.matrix(Span(kLast) + 4, 3, 0, 10, CLBlastInsufficientMemoryA); },
                 CLBlastInsufficientMemoryA},
        SizeCase{"AllocationWithinTheDevice", 4, [](SizeChecks& c) -> SizeChecks& { return c.allocation(Span(256), 1024, CLBlastInvalidBufferSize); },
                 CLBlastSuccess},
        SizeCase{"AllocationBeyondTheDevice", 4, [](SizeChecks& c) -> SizeChecks& { return c.allocation(Span(257), 1024, CLBlastInvalidBufferSize); },
                 CLBlastInvalidBufferSize},
        SizeCase{"AllocationOfWhatWrapsAround", 4,
                 [](SizeChecks& c) -> SizeChecks& { return c.allocation(Span(kLast) * 3 + 10, 1024, CLBlastInvalidBufferSize); },
                 CLBlastSuccess},
        SizeCase{"AllocationWhoseBytesWrapToZero", 4,
                 [](SizeChecks& c) -> SizeChecks& { return c.allocation(Span(size_t{1} << 62), 1024, CLBlastInvalidBufferSize); },
                 CLBlastInvalidBufferSize},
        SizeCase{"AllocationAfterARejection", 4,
                 [](SizeChecks& c) -> SizeChecks& { return c.dimensions({0}).allocation(Span(kLast), 1024, CLBlastInvalidBufferSize); },
                 CLBlastSuccess}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });
}
