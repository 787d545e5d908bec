// Buffers that hold exactly what a call reaches, on the measured road, where the guards repeat
// CLBlast's tests: the call runs, and one element more is refused. A guard that counted an operand's
// bytes too high would take it for CLBlast's own refusal and let a later operand's access outside
// through; one that counted them too low would let the extra element through. Where several operands
// reach outside, the refusal names the first in CLBlast's order. And every layout and transpose with
// its leading dimensions at their minimum, one operand after them reaching one element before its
// buffer: a guard that took a matrix the wrong way round would find its leading dimension too small,
// leave the call to CLBlast, and so let the access before the buffer through.
//
// Each case is judged against the direct call (GuardedCalls.h).

#include <gtest/gtest.h>

#include "GuardedCalls.h"
#include "RoutineArgumentTable.h"

#include <clblast_c.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr CLBlastStatusCode kX = CLBlastInsufficientMemoryX;
constexpr CLBlastStatusCode kY = CLBlastInsufficientMemoryY;
constexpr CLBlastStatusCode kScalar = CLBlastInsufficientMemoryScalar;
// An offset that reaches one element before its buffer; CLBlast's test counts it as one element
// fewer.
constexpr int64_t kBeforeTheStart = -1;

struct Precision
{
    const char* letter;
    size_t elementBytes;
};

constexpr Precision kPrecisions[] = {{"S", 4}, {"D", 8}, {"C", 8}, {"Z", 16}};

bool isComplex(const Precision& precision) { return precision.letter[0] == 'C' || precision.letter[0] == 'Z'; }

// The bytes of `elements` elements of the precision, by buffer.
BufferBytes exactly(const Precision& precision, std::vector<std::pair<std::string, size_t>> elements)
{
    BufferBytes bytes;
    for (const auto& [buffer, count] : elements) bytes[buffer] = count * precision.elementBytes;
    return bytes;
}

std::vector<GuardedCase> exactFitCases()
{
    std::vector<GuardedCase> cases;
    for (const Precision& p : kPrecisions)
    {
        const std::string letter = p.letter;
        const auto add = [&](const std::string& name, const std::string& routine, Sizes sizes, Expected expected,
                             BufferBytes bytes) {
            cases.push_back({letter + name, "CLBlast" + routine, std::move(sizes), expected, std::move(bytes)});
        };

        // Vectors: x of 5 backwards from its last element, y of 5 forwards.
        const Sizes axpy = {{"n", 5}, {"x_inc", -1}, {"x_offset", 4}, {"y_inc", 1}, {"y_offset", 0}};
        const BufferBytes axpyBuffers = exactly(p, {{"x_buffer", 5}, {"y_buffer", 5}});
        add("axpyExactFitRuns", letter + "axpy", axpy, runs(), axpyBuffers);
        add("axpyXOneElementPastItsBuffer", letter + "axpy", {{"n", 5}, {"x_inc", -1}, {"x_offset", 5}, {"y_inc", 1},
            {"y_offset", 0}}, refused(kX), axpyBuffers);
        add("axpyYOneBeforeItsBufferAfterAnExactX", letter + "axpy", {{"n", 5}, {"x_inc", -1}, {"x_offset", 4},
            {"y_inc", -1}, {"y_offset", 3}}, refused(kY), axpyBuffers);

        // A matrix: 3×4 row-major at its smallest leading dimension, then x of 4 and y of 3.
        const BufferBytes gemvBuffers = exactly(p, {{"a_buffer", 12}, {"x_buffer", 4}, {"y_buffer", 3}});
        const Sizes gemv = {{"m", 3}, {"n", 4}, {"a_offset", 0}, {"a_ld", 4}, {"y_inc", 1}, {"y_offset", 0}, {"x_inc", -1}};
        Sizes gemvRuns = gemv;
        gemvRuns.emplace_back("x_offset", 3);
        Sizes gemvXBefore = gemv;
        gemvXBefore.emplace_back("x_offset", 2);
        add("gemvExactFitRuns", letter + "gemv", gemvRuns, runs(), gemvBuffers);
        add("gemvXOneBeforeItsBufferAfterAnExactA", letter + "gemv", gemvXBefore, refused(kX), gemvBuffers);

        // A packed triangle of 4×4: 10 elements.
        const std::string packed = letter + (isComplex(p) ? "hpmv" : "spmv");
        const BufferBytes packedBuffers = exactly(p, {{"ap_buffer", 10}, {"x_buffer", 4}, {"y_buffer", 4}});
        const Sizes spmv = {{"n", 4}, {"ap_offset", 0}, {"x_inc", -1}, {"y_inc", 1}, {"y_offset", 0}};
        Sizes spmvRuns = spmv;
        spmvRuns.emplace_back("x_offset", 3);
        Sizes spmvXBefore = spmv;
        spmvXBefore.emplace_back("x_offset", 2);
        add(packed.substr(1) + "ExactFitRuns", packed, spmvRuns, runs(), packedBuffers);
        add(packed.substr(1) + "XOneBeforeItsBufferAfterAnExactPackedA", packed, spmvXBefore, refused(kX), packedBuffers);

        // A dot product into one result element; x, y and the result reach outside in turn.
        const std::string dot = letter + (p.letter[0] == 'C' ? "dotu" : p.letter[0] == 'Z' ? "dotc" : "dot");
        const BufferBytes dotBuffers = exactly(p, {{"x_buffer", 4}, {"y_buffer", 4}, {"dot_buffer", 1}});
        const auto dotSizes = [](int64_t xOffset, int64_t yOffset, int64_t dotOffset) {
            return Sizes{{"n", 4}, {"x_inc", -1}, {"x_offset", xOffset}, {"y_inc", -1}, {"y_offset", yOffset},
                         {"dot_offset", dotOffset}};
        };
        add(dot.substr(1) + "ExactFitRuns", dot, dotSizes(3, 3, 0), runs(), dotBuffers);
        add(dot.substr(1) + "XYAndResultOutsideNamesX", dot, dotSizes(2, 4, kBeforeTheStart), refused(kX), dotBuffers);
        add(dot.substr(1) + "YAndResultOutsideNamesY", dot, dotSizes(3, 4, kBeforeTheStart), refused(kY), dotBuffers);
        add(dot.substr(1) + "ResultOutsideAfterAnExactXAndY", dot, dotSizes(3, 3, kBeforeTheStart), refused(kScalar),
            dotBuffers);

        // An index result of 4 bytes whatever the precision; x reaches outside before it.
        const std::string amax = "i" + letter + "amax";
        BufferBytes amaxBuffers = exactly(p, {{"x_buffer", 4}});
        amaxBuffers["imax_buffer"] = sizeof(unsigned int);
        const auto amaxSizes = [](int64_t xOffset) {
            return Sizes{{"n", 4}, {"x_inc", -1}, {"x_offset", xOffset}, {"imax_offset", 0}};
        };
        cases.push_back({"i" + letter + "amaxExactFitRuns", "CLBlast" + amax, amaxSizes(3), runs(), amaxBuffers});
        cases.push_back({"i" + letter + "amaxXOneBeforeItsBufferWithAnExactIndex", "CLBlast" + amax, amaxSizes(2),
                         refused(kX), amaxBuffers});
    }
    return cases;
}

// The stored form of an operand that is rows×columns after its transpose: runs of `one` elements, ld
// apart, `two` of them.
struct Stored
{
    int64_t one;
    int64_t two;
};

Stored stored(CLBlastLayout layout, bool transposed, int64_t rows, int64_t columns)
{
    const int64_t storedRows = transposed ? columns : rows;
    const int64_t storedColumns = transposed ? rows : columns;
    return layout == CLBlastLayoutColMajor ? Stored{storedRows, storedColumns} : Stored{storedColumns, storedRows};
}

const char* layoutName(CLBlastLayout layout) { return layout == CLBlastLayoutRowMajor ? "RowMajor" : "ColMajor"; }

const char* transposeName(CLBlastTranspose transpose)
{
    return transpose == CLBlastTransposeNo ? "N" : transpose == CLBlastTransposeYes ? "T" : "C";
}

constexpr CLBlastLayout kLayouts[] = {CLBlastLayoutRowMajor, CLBlastLayoutColMajor};
constexpr CLBlastTranspose kTransposes[] = {CLBlastTransposeNo, CLBlastTransposeYes, CLBlastTransposeConjugate};
constexpr CLBlastSide kSides[] = {CLBlastSideLeft, CLBlastSideRight};

// One operand at its smallest leading dimension in a buffer that holds it exactly.
struct Operands
{
    Sizes sizes;
    BufferBytes bytes;
    size_t elementBytes;

    void matrix(const std::string& name, Stored form)
    {
        sizes.emplace_back(name + "_ld", form.one);
        sizes.emplace_back(name + "_offset", 0);
        bytes[name + "_buffer"] = static_cast<size_t>(form.one * form.two) * elementBytes;
    }

    void vector(const std::string& name, int64_t length)
    {
        sizes.emplace_back(name + "_inc", 1);
        sizes.emplace_back(name + "_offset", 0);
        bytes[name + "_buffer"] = static_cast<size_t>(length) * elementBytes;
    }

    // The last operand in CLBlast's order starts one element before its buffer.
    Sizes withLastBeforeItsBuffer(const std::string& name) const
    {
        Sizes replaced = sizes;
        replaced.emplace_back(name + "_offset", kBeforeTheStart);
        return replaced;
    }
};

Configuration configuration(CLBlastLayout layout, CLBlastTranspose transpose, CLBlastTranspose bTranspose,
                            CLBlastSide side)
{
    return {"", layout, transpose, bTranspose, CLBlastTriangleUpper, side, CLBlastDiagonalNonUnit};
}

std::vector<GuardedCase> orientationCases()
{
    constexpr int64_t m = 3;
    constexpr int64_t n = 4;
    constexpr int64_t k = 5;
    std::vector<GuardedCase> cases;
    const auto add = [&](const std::string& name, const std::string& routine, const Operands& operands,
                         const std::string& last, CLBlastStatusCode status, const Configuration& configuration) {
        cases.push_back({name, "CLBlast" + routine, operands.withLastBeforeItsBuffer(last), refused(status),
                         operands.bytes, configuration});
    };
    const std::map<std::string, int64_t> dimensions = {{"m", m}, {"n", n}, {"k", k}};
    // Operands of the element size over the named dimensions.
    const auto operands = [&](size_t elementBytes, std::initializer_list<const char*> used) {
        Operands made{{}, {}, elementBytes};
        for (const char* name : used) made.sizes.emplace_back(name, dimensions.at(name));
        return made;
    };
    const auto mnk = {"m", "n", "k"};
    const auto mn = {"m", "n"};
    const auto nk = {"n", "k"};

    for (CLBlastLayout layout : kLayouts)
    {
        const std::string inLayout = layoutName(layout);
        for (CLBlastTranspose a : kTransposes)
        {
            for (CLBlastTranspose b : kTransposes)
            {
                for (const auto& [letter, bytes] : {std::pair<std::string, size_t>{"S", 4}, {"C", 8}})
                {
                    Operands gemm = operands(bytes, mnk);
                    gemm.matrix("a", stored(layout, a != CLBlastTransposeNo, m, k));
                    gemm.matrix("b", stored(layout, b != CLBlastTransposeNo, k, n));
                    gemm.matrix("c", stored(layout, false, m, n));
                    add(letter + "gemm" + inLayout + transposeName(a) + transposeName(b), letter + "gemm", gemm, "c",
                        CLBlastInsufficientMemoryC, configuration(layout, a, b, CLBlastSideLeft));
                }
            }
        }
        for (CLBlastSide side : kSides)
        {
            const int64_t sideDimension = side == CLBlastSideLeft ? m : n;
            const std::string onSide = side == CLBlastSideLeft ? "Left" : "Right";
            Operands symm = operands(4, mn);
            symm.matrix("a", stored(layout, false, sideDimension, sideDimension));
            symm.matrix("b", stored(layout, false, m, n));
            symm.matrix("c", stored(layout, false, m, n));
            add("Ssymm" + inLayout + onSide, "Ssymm", symm, "c", CLBlastInsufficientMemoryC,
                configuration(layout, CLBlastTransposeNo, CLBlastTransposeNo, side));
            for (CLBlastTranspose a : {CLBlastTransposeNo, CLBlastTransposeYes})
            {
                Operands trmm = operands(4, mn);
                trmm.matrix("a", stored(layout, false, sideDimension, sideDimension));
                trmm.matrix("b", stored(layout, false, m, n));
                add("Strmm" + inLayout + onSide + transposeName(a), "Strmm", trmm, "b", CLBlastInsufficientMemoryB,
                    configuration(layout, a, CLBlastTransposeNo, side));
            }
        }
        for (CLBlastTranspose a : {CLBlastTransposeNo, CLBlastTransposeYes, CLBlastTransposeConjugate})
        {
            const bool transposed = a != CLBlastTransposeNo;
            // syrk and syr2k in S take no conjugate; herk in C takes no plain transpose.
            const std::string rankK = a == CLBlastTransposeConjugate ? "Cherk" : "Ssyrk";
            Operands update = operands(rankK == "Cherk" ? 8 : 4, nk);
            update.matrix("a", stored(layout, transposed, n, k));
            update.matrix("c", stored(layout, false, n, n));
            add(rankK + inLayout + transposeName(a), rankK, update, "c", CLBlastInsufficientMemoryC,
                configuration(layout, a, CLBlastTransposeNo, CLBlastSideLeft));
            if (a == CLBlastTransposeConjugate) continue;

            Operands update2 = operands(4, nk);
            update2.matrix("a", stored(layout, transposed, n, k));
            update2.matrix("b", stored(layout, transposed, n, k));
            update2.matrix("c", stored(layout, false, n, n));
            add("Ssyr2k" + inLayout + transposeName(a), "Ssyr2k", update2, "c", CLBlastInsufficientMemoryC,
                configuration(layout, a, CLBlastTransposeNo, CLBlastSideLeft));

            Operands copy = operands(4, mn);
            copy.matrix("a", stored(layout, false, m, n));
            copy.matrix("b", stored(layout, transposed, m, n));
            add("Somatcopy" + inLayout + transposeName(a), "Somatcopy", copy, "b", CLBlastInsufficientMemoryB,
                configuration(layout, a, CLBlastTransposeNo, CLBlastSideLeft));

            // x of n and y of m elements, the other way round when transposed; a band of kl + ku + 1
            // diagonals stored in runs of that many.
            Operands gemv = operands(4, mn);
            gemv.matrix("a", stored(layout, false, m, n));
            gemv.vector("x", transposed ? m : n);
            gemv.vector("y", transposed ? n : m);
            add("Sgemv" + inLayout + transposeName(a), "Sgemv", gemv, "y", CLBlastInsufficientMemoryY,
                configuration(layout, a, CLBlastTransposeNo, CLBlastSideLeft));

            Operands gbmv = operands(4, mn);
            gbmv.sizes.insert(gbmv.sizes.end(), {{"kl", 1}, {"ku", 1}});
            gbmv.matrix("a", {3, layout == CLBlastLayoutRowMajor ? m : n});
            gbmv.vector("x", transposed ? m : n);
            gbmv.vector("y", transposed ? n : m);
            add("Sgbmv" + inLayout + transposeName(a), "Sgbmv", gbmv, "y", CLBlastInsufficientMemoryY,
                configuration(layout, a, CLBlastTransposeNo, CLBlastSideLeft));
        }
        Operands ger = operands(4, mn);
        ger.matrix("a", stored(layout, false, m, n));
        ger.vector("x", m);
        ger.vector("y", n);
        add("Sger" + inLayout, "Sger", ger, "y", CLBlastInsufficientMemoryY,
            configuration(layout, CLBlastTransposeNo, CLBlastTransposeNo, CLBlastSideLeft));
    }
    return cases;
}

class ExactFitTest : public testing::TestWithParam<GuardedCase>
{
};

TEST_P(ExactFitTest, DirectCallHasTheCasesOutcomeAndTheJavaCallFollowsIt)
{
    expectJavaCallFollowsTheDirectOne(GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryPrecisionAndShape, ExactFitTest, testing::ValuesIn(exactFitCases()),
                         [](const testing::TestParamInfo<GuardedCase>& info) { return info.param.name; });

class OrientationTest : public testing::TestWithParam<GuardedCase>
{
};

TEST_P(OrientationTest, DirectCallHasTheCasesOutcomeAndTheJavaCallFollowsIt)
{
    expectJavaCallFollowsTheDirectOne(GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryLayoutAndTranspose, OrientationTest, testing::ValuesIn(orientationCases()),
                         [](const testing::TestParamInfo<GuardedCase>& info) { return info.param.name; });
}
