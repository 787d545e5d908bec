#ifndef QUARVELIN_LEVEL3TEMPORARIES_H
#define QUARVELIN_LEVEL3TEMPORARIES_H

// The gemms that symm, hemm, trmm and trsm run inside, with the arguments CLBlast 1.5.3 gives them:
// their temporaries are gemm's, of the sizes its size query gives for those arguments.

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

#endif
