#ifndef QUARVELIN_KERNELINTS_H
#define QUARVELIN_KERNELINTS_H

// The 32-bit ints of CLBlast 1.5.3's kernels beyond the element indices of the caller's buffers (which
// SizeChecks.h keeps below 2^31 itself), per kernel family: the largest value each takes in a call, from
// the kernels' text and the launch sizes of CLBlast's host code, for work-groups of at most `workGroup`
// work-items. A call where one passes 2^31 - 1 is refused: a loop counter that wraps turns negative,
// stays below its bound and indexes before the buffer, and an overflow of a signed sum is undefined.
//
// The tuning that CLBlast takes from its database for the device bounds the rest: no work-group larger
// than the device's CL_DEVICE_MAX_WORK_GROUP_SIZE (CLBlast refuses to launch one), work per work-item of
// at least 1, and tiles, work per work-item and vector widths that are powers of two (the values its
// tuners search). A tuning set otherwise through CLBlastOverrideParameters is not guarded.
//
// Families with no int beyond the caller's indices and dimensions:
// - work-item indices of the form Ceil(d, P) - 1 for a dimension d below 2^31 and a power of two P,
//   at most 2^31 - 1: Xgemv's rows (Ceil(m, WGS1*WPT1)), Xger's, Xher's and Xher2's rows and columns
//   (Ceil(d, WGS*WPT)), the copy, pad and transpose kernels' (Ceil(d, DIM*WPT)), the direct gemm's
//   (Ceil(m, WGD)), the fill kernels';
// - loops that stop on their bound, a multiple of their step: Xgemv over columns (to n - n % WGS1,
//   then one by one to n), XgemvFast and XgemvFastRot (whose n is a multiple of their tile), Xgemm and
//   XgemmUpper/Lower over the padded k, the direct gemm over k (to a multiple of WGD, then one by one),
//   the trsv kernels within their blocks of 32;
// - indices formed only inside the caller's matrices: symmetric and Hermitian elements and their
//   mirrors, the trsv blocks' offsets, the direct gemm's loads and stores (each after its bounds test),
//   the faster level-1 kernels for aligned vectors (below n), the index searches' result (the found
//   element's index in x's buffer, an unsigned int);
// - CLBlast's own buffers: the reductions' partial results (2*WGS2 of them), trmv's and trsv's copy
//   of x and trmm's and trsm's copy of B (the caller's span), symm's, hemm's and trmm's square A (k*k,
//   within A's k×k), trsm's inverted blocks (Ceil(k, 16)*16). gemm's and the rank updates' padded
//   temporaries are SizeChecks.h's (DeviceLimits::temporaries): the copy and pad kernels fill each one
//   whole, up to its last element;
// - the host's int casts of a leading dimension or an increment of 2^31 or more, which the size checks
//   let through only where it multiplies index 0 (a single column, a single element).
// rotg, rotmg, rot, rotm, tbsv and tpsv run no kernel: CLBlast 1.5.3 answers them CLBlastNotImplemented;
// trsm inverts its diagonal blocks of 16 without the TripleMatMul kernels, which larger blocks need.

#include <cstddef>

#include "SizeChecks.h"

// Xaxpy, Xcopy, Xscal, Xswap (axpy, copy, scal, swap) with an offset other than 0, an increment other
// than 1 or n off their tile: work-item g < G loops `for (int id = g; id < n; id += G)` over
// G = Ceil(n, WGS*WPT)/WPT <= n + WGS - 1 work-items, so id ends at n - 1 + G <= 2n + WGS - 2. Which
// kernel runs is for the tuning to say; the faster ones for aligned vectors loop over WPT alone.
struct VectorLoop
{
    size_t n;

    constexpr Span largest(size_t workGroup) const { return (Span(n) * 2 + workGroup).less(2); }
};

// Xdot, Xnrm2, Xasum, Xamax (dot, dotu, dotc, nrm2, asum, sum, amax, amin, max, min): the first kernel
// runs G = WGS1 * 2*WGS2 work-items whatever n (WGS2 the second kernel's work-group), and work-item g
// steps `id += WGS1*num_groups` from g while id < n: id ends at n - 1 + G <= n - 1 + 2 WGS^2.
struct ReductionLoop
{
    size_t n;

    constexpr Span largest(size_t workGroup) const { return (Span(n) + Span(workGroup) * workGroup * 2).less(1); }
};

// Packed triangles (Xgemv for spmv, hpmv and tpmv; Xher and Xher2 for spr, hpr, spr2 and hpr2), whose
// a_ld CLBlast sets to n: the upper triangle's element (x, y) lies at ((y+1)*y)/2 + x, the lower one's
// at ((2*a_ld-(y+1))*y)/2 + x, and both products reach n(n - 1) at y = n - 1 before the halving.
struct PackedTriangle
{
    size_t n;

    constexpr Span largest(size_t) const { return Span(n) * Span(n).less(1); }
};

// Band matrices in Xgemv (gbmv, hbmv, sbmv, tbmv): element (x, y) of the stored column y lies in the
// band where `x >= y-ku && x < y+kl+1`, and y + kl + 1 reaches columns + kl; kl is the band below the
// diagonal as the kernel gets it (gbmv's ku for the row-major layout, k for the others).
struct BandEdge
{
    size_t columns;
    size_t below;

    constexpr Span largest(size_t) const { return Span(columns) + below; }
};

// InvertDiagonalBlock (trsm): each block of 16 finds its start in A at
// block_index*(16 + a_ld*16) + a_offset, so 16(a_ld + 1) is formed whatever the block, the first too.
struct DiagonalBlockStride
{
    size_t a_ld;

    constexpr Span largest(size_t) const { return (Span(a_ld) + 1) * 16; }
};

// Below smallSizes every family holds with the assumed work-groups: sizes that small go to CLBlast at once.
static_assert(fitsKernelInt(VectorLoop{smallSizes - 1}.largest(assumedLargestWorkGroup))
              && fitsKernelInt(ReductionLoop{smallSizes - 1}.largest(assumedLargestWorkGroup))
              && fitsKernelInt(PackedTriangle{smallSizes - 1}.largest(assumedLargestWorkGroup))
              && fitsKernelInt(BandEdge{smallSizes - 1, smallSizes - 1}.largest(assumedLargestWorkGroup))
              && fitsKernelInt(DiagonalBlockStride{smallSizes - 1}.largest(assumedLargestWorkGroup)));

#endif
