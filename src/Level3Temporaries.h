#ifndef QUARVELIN_LEVEL3TEMPORARIES_H
#define QUARVELIN_LEVEL3TEMPORARIES_H

// CLBlast 1.5.3's temporaries beyond gemm's own: those of the gemms that symm, hemm, trmm and trsm run
// inside, with the arguments CLBlast gives them, of the sizes gemm's size query gives for those; and
// those of the rank updates, padded to the tiles that the query's answers show.

#include <clblast_c.h>

#include <algorithm>
#include <cstddef>

#include "PassedEnumerations.h"
#include "SizeChecks.h"

// The gemm that symm, hemm and trmm run after turning A into a full k×k matrix of their own (offset 0,
// leading dimension k): A times the caller's B on the left side, B times A on the right.
template <typename Element>
GemmTemporary<Element> gemmWithSquareA(Passed<CLBlastLayout> layout, Passed<CLBlastSide> side,
    Passed<CLBlastTranspose> a_transpose, size_t m, size_t n, size_t b_offset, size_t b_ld, size_t c_offset, size_t c_ld)
{
    if (side == CLBlastSideLeft)
    {
        return {layout, a_transpose, CLBlastTransposeNo, m, n, m, 0, m, b_offset, b_ld, c_offset, c_ld};
    }
    return {layout, CLBlastTransposeNo, a_transpose, m, n, n, b_offset, b_ld, 0, n, c_offset, c_ld};
}

// The gemms of trsm, in CLBlast's order: it solves column-major (a row-major call swaps m and n, the
// side and the triangle) in blocks of 16, each block's gemm with the inverses of A's diagonal blocks,
// then one updating the rest; the solution goes into its copy of B (x), with B's offset and leading
// dimension.
template <typename Element>
class TriangularSolveGemms
{
public:
    static constexpr size_t block = 16;
    static constexpr size_t elementBytes = sizeof(Element);

    TriangularSolveGemms(Passed<CLBlastLayout> layout, Passed<CLBlastSide> side, Passed<CLBlastTriangle> triangle,
        Passed<CLBlastTranspose> a_transpose, size_t m, size_t n, size_t a_offset, size_t a_ld, size_t b_offset,
        size_t b_ld)
        : left_((side == CLBlastSideLeft) != (layout == CLBlastLayoutRowMajor)),
          transposed_(a_transpose != CLBlastTransposeNo), a_transpose_(a_transpose),
          m_(layout == CLBlastLayoutRowMajor ? n : m), n_(layout == CLBlastLayoutRowMajor ? m : n), a_offset_(a_offset),
          a_ld_(a_ld), b_offset_(b_offset), b_ld_(b_ld)
    {
        using Triangle = Passed<CLBlastTriangle>;
        const Triangle solved = layout != CLBlastLayoutRowMajor ? triangle
                              : triangle == CLBlastTriangleLower ? Triangle{CLBlastTriangleUpper}
                                                                 : Triangle{CLBlastTriangleLower};
        // Where the triangle's first row or column holds one element.
        const bool firstRowsFirst = (solved == CLBlastTriangleUpper && transposed_)
                                 || (solved == CLBlastTriangleLower && !transposed_);
        forwards_ = firstRowsFirst == left_;
    }

    // No gemm of trsm is larger than the whole solve.
    Span boundBytes() const { return GemmTemporary<Element>::boundBytes(m_, n_, left_ ? m_ : n_); }

    template <typename Visit>
    bool any(Visit&& visit) const
    {
        const size_t k = left_ ? m_ : n_;
        // Forwards from the first block, or backwards from the last, which may be shorter.
        const size_t last = k - ((k % block == 0) ? block : k % block);
        for (size_t step = 0; step * block < k; ++step)
        {
            const size_t i = forwards_ ? step * block : last - step * block;
            const size_t size = forwards_ ? std::min(k - i, block) : (i == last ? k - last : block);
            if (visit(solve(i, size))) return true;
            const bool more = forwards_ ? i + block < k : i >= block;
            if (!more) break;
            if (visit(update(i, size))) return true;
        }
        return false;
    }

private:
    GemmTemporary<Element> gemm(Passed<CLBlastTranspose> a_transpose, Passed<CLBlastTranspose> b_transpose, size_t m,
        size_t n, size_t k, size_t a_offset, size_t a_ld, size_t b_offset, size_t b_ld, size_t c_offset,
        size_t c_ld) const
    {
        return {CLBlastLayoutColMajor, a_transpose, b_transpose, m, n, k, a_offset, a_ld, b_offset, b_ld, c_offset, c_ld};
    }

    // The block at i times the inverse of A's diagonal block there, into x.
    GemmTemporary<Element> solve(size_t i, size_t size) const
    {
        if (left_)
        {
            return gemm(a_transpose_, CLBlastTransposeNo, size, n_, size, i * block, block, b_offset_ + i, b_ld_,
                        b_offset_ + i, b_ld_);
        }
        return gemm(CLBlastTransposeNo, a_transpose_, m_, size, size, b_offset_ + i * b_ld_, b_ld_, i * block, block,
                    b_offset_ + i * b_ld_, b_ld_);
    }

    // The blocks not solved yet, less x's block times A's part between them, into B.
    GemmTemporary<Element> update(size_t i, size_t size) const
    {
        const size_t x = b_offset_ + (left_ ? i : i * b_ld_);
        if (forwards_)
        {
            const size_t rest = (left_ ? m_ : n_) - i - block;
            const size_t across = left_ != transposed_ ? (i + block) + i * a_ld_ : i + (i + block) * a_ld_;
            const size_t next = b_offset_ + (left_ ? i + block : (i + block) * b_ld_);
            if (left_)
            {
                return gemm(a_transpose_, CLBlastTransposeNo, rest, n_, block, across + a_offset_, a_ld_, x, b_ld_,
                            next, b_ld_);
            }
            return gemm(CLBlastTransposeNo, a_transpose_, m_, rest, block, x, b_ld_, across + a_offset_, a_ld_, next,
                        b_ld_);
        }
        const size_t across = left_ != transposed_ ? i * a_ld_ : i;
        if (left_)
        {
            return gemm(a_transpose_, CLBlastTransposeNo, i, n_, size, across + a_offset_, a_ld_, x, b_ld_, b_offset_,
                        b_ld_);
        }
        return gemm(CLBlastTransposeNo, a_transpose_, m_, i, size, x, b_ld_, across + a_offset_, a_ld_, b_offset_, b_ld_);
    }

    bool left_;
    bool transposed_;
    bool forwards_ = false;
    Passed<CLBlastTranspose> a_transpose_;
    size_t m_, n_, a_offset_, a_ld_, b_offset_, b_ld_;
};

// The tiles that CLBlast pads gemm's m, n and k to on the queue's device, as its size query shows them:
// with the other dimensions fixed and every matrix taking a temporary (offsets of 1), the answer stays
// the same for one tile's worth of a dimension. The fixed dimensions keep the query on the indirect road
// and its answers far below 2^64 bytes. False where CLBlast does not answer, or a tile passes 4096.
template <typename Element>
bool gemmTiles(cl_command_queue* queue, size_t& mTile, size_t& nTile, size_t& kTile)
{
    constexpr size_t largestTile = 4096;
    constexpr size_t fixed = size_t{1} << 20;
    const auto answer = [queue](size_t m, size_t n, size_t k, size_t& bytes) {
        return GemmTemporary<Element>{CLBlastLayoutColMajor, CLBlastTransposeNo, CLBlastTransposeNo, m, n, k, 1, m, 1, k,
                                      1, m}.bytes(queue, bytes);
    };
    // The largest value of one dimension whose answer is the answer for 1.
    const auto tile = [](const auto& answerFor, size_t& found) {
        size_t first = 0;
        size_t bytes = 0;
        if (!answerFor(1, first) || !answerFor(largestTile + 1, bytes) || bytes == first) return false;
        size_t low = 1;
        size_t high = largestTile + 1;
        while (high - low > 1)
        {
            const size_t middle = low + (high - low) / 2;
            if (!answerFor(middle, bytes)) return false;
            (bytes == first ? low : high) = middle;
        }
        found = low;
        return true;
    };
    return tile([&](size_t m, size_t& bytes) { return answer(m, 1, fixed * fixed, bytes); }, mTile)
        && tile([&](size_t n, size_t& bytes) { return answer(1, n, fixed * fixed, bytes); }, nTile)
        && tile([&](size_t k, size_t& bytes) { return answer(fixed, fixed, k, bytes); }, kTile);
}

// CLBlast's Ceil, in its wrapping arithmetic.
constexpr size_t ceiled(size_t value, size_t tile) { return (1 + (value - 1) / tile) * tile; }

// The temporaries of syrk, herk, syr2k and her2k, each a buffer of its own after all their tests: A (and
// B) padded to n^ × k^, C to n^ × n^, where n^ is n padded to gemm's m tile and then to its n tile, and k^
// is k padded to its k tile (found by tracing CLBlast on tiles of many shapes: its C interface has no
// size query for them). syr2k and her2k allocate them twice, one pass after the other. Where CLBlast
// leaves A's out, A is n^ × k^ itself and its buffer larger: the larger of the two decides.
template <typename Element>
struct RankUpdateTemporary
{
    static constexpr size_t elementBytes = sizeof(Element);

    size_t n;
    size_t k;

    static constexpr Span boundBytes(size_t n, size_t k)
    {
        constexpr size_t padding = GemmTemporary<Element>::largestTile - 1;
        const Span paddedN = Span(n) + 2 * padding;
        const Span square = paddedN * paddedN * sizeof(Element);
        const Span rectangle = paddedN * (Span(k) + padding) * sizeof(Element);
        return square.overflows() || (!rectangle.overflows() && square.wrapped() >= rectangle.wrapped()) ? square
                                                                                                         : rectangle;
    }
    Span boundBytes() const { return boundBytes(n, k); }

    // SIZE_MAX for a buffer of elements whose bytes wrap to none, which the device refuses.
    bool bytes(cl_command_queue* queue, size_t& bytes) const
    {
        size_t mTile = 0, nTile = 0, kTile = 0;
        if (!gemmTiles<Element>(queue, mTile, nTile, kTile)) return false;
        const size_t paddedN = ceiled(ceiled(n, mTile), nTile);
        bytes = 0;
        for (const size_t elements : {paddedN * ceiled(k, kTile), paddedN * paddedN})
        {
            const size_t allocated = elements * sizeof(Element);
            bytes = std::max(bytes, elements != 0 && allocated == 0 ? SIZE_MAX : allocated);
        }
        return true;
    }

    template <typename Visit>
    bool any(Visit&& visit) const { return visit(*this); }
};

static_assert(!RankUpdateTemporary<cl_double2>::boundBytes(smallTemporarySizes - 1, smallTemporarySizes - 1).overflows()
              && RankUpdateTemporary<cl_double2>::boundBytes(smallTemporarySizes - 1, smallTemporarySizes - 1).wrapped()
                     <= guaranteedAllocation);

#endif
