// Start-up of the library and the routine entry points: one per CLBlast C function, each a short
// declaration of the function it calls, its log format and its arguments over callRoutine.

#include <jni.h>

#include "org_zelk_blast_CLBlast.h"

#include "CLJNIUtils.h"
#include "JNIUtils.h"
#include "Logger.h"
#include "PointerUtils.h"
#include "RoutineCall.h"
#include "KernelInts.h"
#include "Level3Temporaries.h"
#include "SizeChecks.h"

// Runs when the virtual machine loads the library: takes the loading thread's JNIEnv at JNI 1.4,
// stores the VM in globalJvm, then fills the handle caches of three modules in order. Any -1 makes
// the load fail.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* jvm, void*)
{
    JNIEnv* env = nullptr;
    // GetEnv fails when the thread is not attached or the version is unsupported; nothing is
    // stored then.
    if (jvm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK)
    {
        return -1;
    }
    globalJvm = jvm;
    Logger::log(LOG_TRACE, "Initializing Quarvelin\n");
    // || stops at the first module that fails, leaving the later modules' handles null;
    // initPointerUtils comes last.
    if (initJNIUtils(env) == -1 || initCLJNIUtils(env) == -1 || initPointerUtils(env) == -1)
    {
        return -1;
    }
    // The JNI version the library needs, the same one GetEnv was asked for.
    return JNI_VERSION_1_4;
}

// The global references made at load live until the process ends.
JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*)
{
}

// Called from Java with any int, which is cast to LogLevel as it comes, with no range test here.
JNIEXPORT void JNICALL Java_org_zelk_blast_CLBlast_setLogLevelNative(JNIEnv*, jclass, jint logLevel)
{
    Logger::setLogLevel(static_cast<LogLevel>(logLevel));
}

// Matrix-matrix multiplies: gemm, symm, hemm

// Enumerations as the road passes them: in their underlying types.
using Layout = Passed<CLBlastLayout>;
using Transpose = Passed<CLBlastTranspose>;
using Triangle = Passed<CLBlastTriangle>;
using Side = Passed<CLBlastSide>;
using Diagonal = Passed<CLBlastDiagonal>;

// Where CLBlast's matrix-matrix routines expect each matrix's leading dimension to run: along
// k or m for A, n or k for B, and n or m for C.
inline bool rotated(Layout layout, Transpose transpose)
{
    // Any transpose other than No, Conjugate included, counts as transposed. Example: column-major
    // with a transpose gives true, row-major without one gives true, the two other pairings false;
    // a layout outside the two named values always gives false.
    return (layout == CLBlastLayoutColMajor && transpose != CLBlastTransposeNo)
        || (layout == CLBlastLayoutRowMajor && transpose == CLBlastTransposeNo);
}

// gemm's plan: dimensions, then A, B and C, then gemm's temporaries. Example: row-major, A not
// transposed, B transposed, m=4, n=3, k=2: A is rotated and tested as (2, 4), B is not and tested
// as (2, 3), C is rotated and tested as (3, 4).
struct MatrixMatrix
{
    // Set on each struct whose check ends in temporaries: this one and the symm, syrk, syr2k, trmm
    // and trsm plans.
    static constexpr bool allocatesTemporaries = true;

    // The two unnamed Scalar parameters are alpha and beta, which the check never reads; queue and
    // event are not tested either.
    template <typename Checks, typename Scalar>
    static void check(Checks& checks, Layout layout, Transpose a_transpose, Transpose b_transpose, size_t m,
        size_t n, size_t k, Scalar, cl_mem a_buffer, size_t a_offset, size_t a_ld, cl_mem b_buffer, size_t b_offset,
        size_t b_ld, Scalar, cl_mem c_buffer, size_t c_offset, size_t c_ld, cl_command_queue*, cl_event*)
    {
        const bool aRotated = rotated(layout, a_transpose);
        const bool bRotated = rotated(layout, b_transpose);
        // C takes no transpose, so only the layout decides: column-major gives (m, n), row-major
        // (n, m).
        const bool cRotated = layout == CLBlastLayoutRowMajor;
        // The dimensions are tested before any matrix, and the temporaries only after all three
        // matrices.
        checks.dimensions({m, n, k})
            .matrix(a_buffer, aRotated ? k : m, aRotated ? m : k, a_offset, a_ld, matrixA)
            .matrix(b_buffer, bRotated ? n : k, bRotated ? k : n, b_offset, b_ld, matrixB)
            .matrix(c_buffer, cRotated ? n : m, cRotated ? m : n, c_offset, c_ld, matrixC)
            .temporaries(GemmTemporary<Scalar>{layout, a_transpose, b_transpose, m, n, k, a_offset, a_ld, b_offset,
                                               b_ld, c_offset, c_ld});
    }
};

// A is k×k with k = m for the left side, n otherwise; CLBlast allocates a full k×k copy and fills it
// (work, on k alone) before it tests B and C, then runs gemm.
struct SymmetricMatrixMatrix
{
    // Same flag as MatrixMatrix: this plan also ends in gemm's temporaries.
    static constexpr bool allocatesTemporaries = true;

    // The triangle is unnamed: the check tests A as a full k×k matrix whichever half holds the
    // data.
    template <typename Checks, typename Scalar>
    static void check(Checks& checks, Layout layout, Side side, Triangle, size_t m, size_t n, Scalar,
        cl_mem a_buffer, size_t a_offset, size_t a_ld, cl_mem b_buffer, size_t b_offset, size_t b_ld, Scalar,
        cl_mem c_buffer, size_t c_offset, size_t c_ld, cl_command_queue*, cl_event*)
    {
        // Example: side left, m=5, n=2 gives k=5, so A is tested as (5, 5) and the allocation is
        // 25 elements.
        const size_t k = side == CLBlastSideLeft ? m : n;
        // B and C are m×n: column-major gives (m, n), row-major (n, m).
        const bool rowMajor = layout == CLBlastLayoutRowMajor;
        // The allocation and work sit between A and B; gemm then runs with A untransposed, since
        // its full copy is symmetric.
        checks.dimensions({m, n})
            .matrix(a_buffer, k, k, a_offset, a_ld, matrixA)
            .allocation(Span(k) * k)
            .work()
            .matrix(b_buffer, rowMajor ? n : m, rowMajor ? m : n, b_offset, b_ld, matrixB)
            .matrix(c_buffer, rowMajor ? n : m, rowMajor ? m : n, c_offset, c_ld, matrixC)
            .temporaries(gemmWithSquareA<Scalar>(layout, side, CLBlastTransposeNo, m, n, b_offset, b_ld, c_offset,
                                                 c_ld));
    }
};

// Bound by JNI naming to the static native CLBlastSgemmNative of org.zelk.blast.CLBlast. Example:
// column-major, no transposes, m=4, n=3, k=2: A is tested as (4, 2), B as (2, 3) and C as (4, 3),
// then gemm's temporaries.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSgemmNative(JNIEnv* env, jclass, jint layout,
    jint a_transpose, jint b_transpose, jlong m, jlong n, jlong k, jfloat alpha, jobject a_buffer,
    jlong a_offset, jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jfloat beta, jobject c_buffer,
    jlong c_offset, jlong c_ld, jobject queue, jobject event)
{
    // A function-local static array has static storage, so its address can serve as callRoutine's
    // template argument, which a string literal cannot.
    static constexpr char format[] = "Executing CLBlastSgemm(layout=%d, a_transpose=%d, b_transpose=%d, m=%ld, n=%ld, k=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%f, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    // checked<float, MatrixMatrix, CLBlastSgemm> binds the element type, the check plan and the
    // CLBlast function; the arguments follow CLBlast's own order.
    return callRoutine<format, checked<float, MatrixMatrix, CLBlastSgemm>>(env,
        layout, a_transpose, b_transpose, m, n, k, alpha, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld,
        beta, c_buffer, c_offset, c_ld, queue, event);
}

// Double scalars, otherwise as Sgemm. Example: column-major, A transposed, B not, m=2, n=2, k=8: A
// is rotated and tested as (8, 2), B as (8, 2), C as (2, 2).
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDgemmNative(JNIEnv* env, jclass, jint layout,
    jint a_transpose, jint b_transpose, jlong m, jlong n, jlong k, jdouble alpha, jobject a_buffer,
    jlong a_offset, jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jdouble beta, jobject c_buffer,
    jlong c_offset, jlong c_ld, jobject queue, jobject event)
{
    // %lf and %f print a double alike in printf, so the doubles log as Sgemm's floats do.
    static constexpr char format[] = "Executing CLBlastDgemm(layout=%d, a_transpose=%d, b_transpose=%d, m=%ld, n=%ld, k=%ld, alpha=%lf, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%lf, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, MatrixMatrix, CLBlastDgemm>>(env,
        layout, a_transpose, b_transpose, m, n, k, alpha, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld,
        beta, c_buffer, c_offset, c_ld, queue, event);
}

// Complex alpha and beta arrive as float arrays and log with %p, as pointers rather than values.
// Example: row-major, A conjugated, B not, m=3, n=5, k=7: A is not rotated and tested as (3, 7); B
// is, as (5, 7); C as (5, 3).
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCgemmNative(JNIEnv* env, jclass, jint layout,
    jint a_transpose, jint b_transpose, jlong m, jlong n, jlong k, jfloatArray alpha, jobject a_buffer,
    jlong a_offset, jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jfloatArray beta,
    jobject c_buffer, jlong c_offset, jlong c_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCgemm(layout=%d, a_transpose=%d, b_transpose=%d, m=%ld, n=%ld, k=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%p, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    // cl_float2 is the element type given to checked, while alpha and beta go on to callRoutine as
    // the Java arrays.
    return callRoutine<format, checked<cl_float2, MatrixMatrix, CLBlastCgemm>>(env,
        layout, a_transpose, b_transpose, m, n, k, alpha, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld,
        beta, c_buffer, c_offset, c_ld, queue, event);
}

// Double complex with cl_double2 elements. Example: row-major, both transposed, m=6, n=4, k=3: A
// is tested as (6, 3), B as (3, 4), C as (4, 6).
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZgemmNative(JNIEnv* env, jclass, jint layout,
    jint a_transpose, jint b_transpose, jlong m, jlong n, jlong k, jdoubleArray alpha, jobject a_buffer,
    jlong a_offset, jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jdoubleArray beta,
    jobject c_buffer, jlong c_offset, jlong c_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZgemm(layout=%d, a_transpose=%d, b_transpose=%d, m=%ld, n=%ld, k=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%p, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    // Same MatrixMatrix plan as the three other gemm entries; only the element type and the
    // CLBlast function change.
    return callRoutine<format, checked<cl_double2, MatrixMatrix, CLBlastZgemm>>(env,
        layout, a_transpose, b_transpose, m, n, k, alpha, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld,
        beta, c_buffer, c_offset, c_ld, queue, event);
}

// The triangle reaches CLBlast but not the check. Example: column-major, side right, m=4, n=6:
// k=6, A is tested as (6, 6) with a 36-element allocation, then B and C as (4, 6).
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSsymmNative(JNIEnv* env, jclass, jint layout,
    jint side, jint triangle, jlong m, jlong n, jfloat alpha, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject b_buffer, jlong b_offset, jlong b_ld, jfloat beta, jobject c_buffer, jlong c_offset, jlong c_ld,
    jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastSsymm(layout=%d, side=%d, triangle=%d, m=%ld, n=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%f, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    // One check plan serves all six symm and hemm entries; only the element type and the CLBlast
    // function differ.
    return callRoutine<format, checked<float, SymmetricMatrixMatrix, CLBlastSsymm>>(env,
        layout, side, triangle, m, n, alpha, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld, beta,
        c_buffer, c_offset, c_ld, queue, event);
}

// Example: row-major, side left, m=3, n=8: k=3, A is tested as (3, 3) with a 9-element allocation,
// B and C as (8, 3).
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDsymmNative(JNIEnv* env, jclass, jint layout,
    jint side, jint triangle, jlong m, jlong n, jdouble alpha, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject b_buffer, jlong b_offset, jlong b_ld, jdouble beta, jobject c_buffer, jlong c_offset, jlong c_ld,
    jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDsymm(layout=%d, side=%d, triangle=%d, m=%ld, n=%ld, alpha=%lf, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%lf, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, SymmetricMatrixMatrix, CLBlastDsymm>>(env,
        layout, side, triangle, m, n, alpha, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld, beta,
        c_buffer, c_offset, c_ld, queue, event);
}

// Complex symmetric, with the same checks as Chemm, which differs only in the CLBlast function it
// names.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCsymmNative(JNIEnv* env, jclass, jint layout,
    jint side, jint triangle, jlong m, jlong n, jfloatArray alpha, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jfloatArray beta, jobject c_buffer,
    jlong c_offset, jlong c_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCsymm(layout=%d, side=%d, triangle=%d, m=%ld, n=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%p, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, SymmetricMatrixMatrix, CLBlastCsymm>>(env,
        layout, side, triangle, m, n, alpha, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld, beta,
        c_buffer, c_offset, c_ld, queue, event);
}

// Example: column-major, side left, m=10, n=1: A is tested as (10, 10) with a 100-element
// allocation, B and C as (10, 1).
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZsymmNative(JNIEnv* env, jclass, jint layout,
    jint side, jint triangle, jlong m, jlong n, jdoubleArray alpha, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jdoubleArray beta, jobject c_buffer,
    jlong c_offset, jlong c_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZsymm(layout=%d, side=%d, triangle=%d, m=%ld, n=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%p, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, SymmetricMatrixMatrix, CLBlastZsymm>>(env,
        layout, side, triangle, m, n, alpha, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld, beta,
        c_buffer, c_offset, c_ld, queue, event);
}

// Hermitian A reuses SymmetricMatrixMatrix: the check reads neither the triangle nor whether A is
// Hermitian.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastChemmNative(JNIEnv* env, jclass, jint layout,
    jint side, jint triangle, jlong m, jlong n, jfloatArray alpha, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jfloatArray beta, jobject c_buffer,
    jlong c_offset, jlong c_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastChemm(layout=%d, side=%d, triangle=%d, m=%ld, n=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%p, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, SymmetricMatrixMatrix, CLBlastChemm>>(env,
        layout, side, triangle, m, n, alpha, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld, beta,
        c_buffer, c_offset, c_ld, queue, event);
}

// Double-complex twin of Chemm, with cl_double2 elements and double arrays for alpha and beta.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZhemmNative(JNIEnv* env, jclass, jint layout,
    jint side, jint triangle, jlong m, jlong n, jdoubleArray alpha, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jdoubleArray beta, jobject c_buffer,
    jlong c_offset, jlong c_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZhemm(layout=%d, side=%d, triangle=%d, m=%ld, n=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%p, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, SymmetricMatrixMatrix, CLBlastZhemm>>(env,
        layout, side, triangle, m, n, alpha, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld, beta,
        c_buffer, c_offset, c_ld, queue, event);
}


// Plane rotations: rotg, rotmg, rot, rotm

JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSrotgNative(JNIEnv* env, jclass, jobject sa_buffer,
    jlong sa_offset, jobject sb_buffer, jlong sb_offset, jobject sc_buffer, jlong sc_offset,
    jobject ss_buffer, jlong ss_offset, jobject queue, jobject event)
{
    // Four one-element operands, each a buffer with an offset; queue and event log as %p like the
    // buffers.
    static constexpr char format[] = "Executing CLBlastSrotg(sa_buffer=%p, sa_offset=%ld, sb_buffer=%p, sb_offset=%ld, sc_buffer=%p, sc_offset=%ld, ss_buffer=%p, ss_offset=%ld, queue=%p, event=%p)\n";
    // CLBlastSrotg is named directly, with no checked wrapper, so none of this file's check plans
    // runs for it.
    return callRoutine<format, CLBlastSrotg>(env,
        sa_buffer, sa_offset, sb_buffer, sb_offset, sc_buffer, sc_offset, ss_buffer, ss_offset, queue, event);
}

// Double twin of Srotg; the operands come in CLBlast's order a, b, c, s, again with no check plan.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDrotgNative(JNIEnv* env, jclass, jobject sa_buffer,
    jlong sa_offset, jobject sb_buffer, jlong sb_offset, jobject sc_buffer, jlong sc_offset,
    jobject ss_buffer, jlong ss_offset, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDrotg(sa_buffer=%p, sa_offset=%ld, sb_buffer=%p, sb_offset=%ld, sc_buffer=%p, sc_offset=%ld, ss_buffer=%p, ss_offset=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, CLBlastDrotg>(env,
        sa_buffer, sa_offset, sb_buffer, sb_offset, sc_buffer, sc_offset, ss_buffer, ss_offset, queue, event);
}

// Five buffer-and-offset operands: d1, d2, x1, y1 and the parameter array, all passed without a
// check plan.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSrotmgNative(JNIEnv* env, jclass,
    jobject sd1_buffer, jlong sd1_offset, jobject sd2_buffer, jlong sd2_offset, jobject sx1_buffer,
    jlong sx1_offset, jobject sy1_buffer, jlong sy1_offset, jobject sparam_buffer, jlong sparam_offset,
    jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastSrotmg(sd1_buffer=%p, sd1_offset=%ld, sd2_buffer=%p, sd2_offset=%ld, sx1_buffer=%p, sx1_offset=%ld, sy1_buffer=%p, sy1_offset=%ld, sparam_buffer=%p, sparam_offset=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, CLBlastSrotmg>(env,
        sd1_buffer, sd1_offset, sd2_buffer, sd2_offset, sx1_buffer, sx1_offset, sy1_buffer, sy1_offset,
        sparam_buffer, sparam_offset, queue, event);
}

// Double twin of Srotmg, also without a check plan.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDrotmgNative(JNIEnv* env, jclass,
    jobject sd1_buffer, jlong sd1_offset, jobject sd2_buffer, jlong sd2_offset, jobject sx1_buffer,
    jlong sx1_offset, jobject sy1_buffer, jlong sy1_offset, jobject sparam_buffer, jlong sparam_offset,
    jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDrotmg(sd1_buffer=%p, sd1_offset=%ld, sd2_buffer=%p, sd2_offset=%ld, sx1_buffer=%p, sx1_offset=%ld, sy1_buffer=%p, sy1_offset=%ld, sparam_buffer=%p, sparam_offset=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, CLBlastDrotmg>(env,
        sd1_buffer, sd1_offset, sd2_buffer, sd2_offset, sx1_buffer, sx1_offset, sy1_buffer, sy1_offset,
        sparam_buffer, sparam_offset, queue, event);
}

// cos and sin are host floats logged with %f; with no check plan, n, the offsets and the
// increments are not tested here.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSrotNative(JNIEnv* env, jclass, jlong n,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer, jlong y_offset, jlong y_inc, jfloat cos,
    jfloat sin, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastSrot(n=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, cos=%f, sin=%f, queue=%p, event=%p)\n";
    return callRoutine<format, CLBlastSrot>(env,
        n, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, cos, sin, queue, event);
}

// Double twin of Srot; cos and sin log with %lf.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDrotNative(JNIEnv* env, jclass, jlong n,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer, jlong y_offset, jlong y_inc, jdouble cos,
    jdouble sin, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDrot(n=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, cos=%lf, sin=%lf, queue=%p, event=%p)\n";
    return callRoutine<format, CLBlastDrot>(env,
        n, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, cos, sin, queue, event);
}

// Unlike rot, the rotation comes from a device buffer, sparam at sparam_offset; no check plan
// runs.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSrotmNative(JNIEnv* env, jclass, jlong n,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer, jlong y_offset, jlong y_inc,
    jobject sparam_buffer, jlong sparam_offset, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastSrotm(n=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, sparam_buffer=%p, sparam_offset=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, CLBlastSrotm>(env,
        n, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, sparam_buffer, sparam_offset, queue, event);
}

// Double twin of Srotm, also without a check plan.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDrotmNative(JNIEnv* env, jclass, jlong n,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer, jlong y_offset, jlong y_inc,
    jobject sparam_buffer, jlong sparam_offset, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDrotm(n=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, sparam_buffer=%p, sparam_offset=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, CLBlastDrotm>(env,
        n, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, sparam_buffer, sparam_offset, queue, event);
}


// Vector swap, scale, copy and axpy

struct TwoVectors
{
    // The Scalar-free form, used by swap and copy: dimension n, then x, then y, each of n
    // elements, then VectorLoop{n}. The two overloads differ in count: nine arguments here, ten
    // with axpy's scalar.
    template <typename Checks>
    static void check(Checks& checks, size_t n, cl_mem x_buffer, size_t x_offset, size_t x_inc, cl_mem y_buffer,
        size_t y_offset, size_t y_inc, cl_command_queue*, cl_event*)
    {
        checks.dimensions({n})
            .vector(x_buffer, n, x_offset, x_inc, vectorX)
            .vector(y_buffer, n, y_offset, y_inc, vectorY)
            .kernelInts(VectorLoop{n});
    }

    // axpy's form: the scalar is dropped and the form above does the tests, so axpy, swap and copy
    // all test in one order.
    template <typename Checks, typename Scalar>
    static void check(Checks& checks, size_t n, Scalar, cl_mem x_buffer, size_t x_offset, size_t x_inc,
        cl_mem y_buffer, size_t y_offset, size_t y_inc, cl_command_queue* queue, cl_event* event)
    {
        check(checks, n, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, queue, event);
    }
};

// scal's plan: dimension n, x alone, then the same VectorLoop as the two-vector routines.
struct OneVector
{
    // The unnamed Scalar is alpha, which the check does not read.
    template <typename Checks, typename Scalar>
    static void check(Checks& checks, size_t n, Scalar, cl_mem x_buffer, size_t x_offset, size_t x_inc,
        cl_command_queue*, cl_event*)
    {
        checks.dimensions({n}).vector(x_buffer, n, x_offset, x_inc, vectorX).kernelInts(VectorLoop{n});
    }
};

// swap writes both vectors, and TwoVectors tests them alike. Example: n=100 tests x and y for 100
// elements each from their offsets.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSswapNative(JNIEnv* env, jclass, jlong n,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer, jlong y_offset, jlong y_inc,
    jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastSswap(n=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    // Nine arguments after env select TwoVectors' Scalar-free check; the elements are floats.
    return callRoutine<format, checked<float, TwoVectors, CLBlastSswap>>(env,
        n, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, queue, event);
}

// Double twin of Sswap under the same check plan.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDswapNative(JNIEnv* env, jclass, jlong n,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer, jlong y_offset, jlong y_inc,
    jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDswap(n=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, TwoVectors, CLBlastDswap>>(env,
        n, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, queue, event);
}

// Complex swap: the check sees only buffers, offsets and increments, so cl_float2 enters only as
// the element type.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCswapNative(JNIEnv* env, jclass, jlong n,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer, jlong y_offset, jlong y_inc,
    jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCswap(n=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, TwoVectors, CLBlastCswap>>(env,
        n, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, queue, event);
}

// Double-complex twin of Cswap.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZswapNative(JNIEnv* env, jclass, jlong n,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer, jlong y_offset, jlong y_inc,
    jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZswap(n=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, TwoVectors, CLBlastZswap>>(env,
        n, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, queue, event);
}

// alpha comes before x and fills OneVector's Scalar slot. Example: n=8 tests only x, for 8
// elements, then VectorLoop{8}.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSscalNative(JNIEnv* env, jclass, jlong n,
    jfloat alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastSscal(n=%ld, alpha=%f, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, OneVector, CLBlastSscal>>(env,
        n, alpha, x_buffer, x_offset, x_inc, queue, event);
}

// Double twin of Sscal, alpha logged with %lf.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDscalNative(JNIEnv* env, jclass, jlong n,
    jdouble alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDscal(n=%ld, alpha=%lf, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, OneVector, CLBlastDscal>>(env,
        n, alpha, x_buffer, x_offset, x_inc, queue, event);
}

// Complex alpha as a two-float array, logged with %p, so x is scaled by a complex factor.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCscalNative(JNIEnv* env, jclass, jlong n,
    jfloatArray alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCscal(n=%ld, alpha=%p, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, OneVector, CLBlastCscal>>(env,
        n, alpha, x_buffer, x_offset, x_inc, queue, event);
}

// Double-complex twin of Cscal, alpha as a double array.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZscalNative(JNIEnv* env, jclass, jlong n,
    jdoubleArray alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZscal(n=%ld, alpha=%p, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, OneVector, CLBlastZscal>>(env,
        n, alpha, x_buffer, x_offset, x_inc, queue, event);
}

// x is read and y written, yet the check treats them alike, both for n elements.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastScopyNative(JNIEnv* env, jclass, jlong n,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer, jlong y_offset, jlong y_inc,
    jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastScopy(n=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, TwoVectors, CLBlastScopy>>(env,
        n, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, queue, event);
}

// Double twin of Scopy under the same plan.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDcopyNative(JNIEnv* env, jclass, jlong n,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer, jlong y_offset, jlong y_inc,
    jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDcopy(n=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, TwoVectors, CLBlastDcopy>>(env,
        n, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, queue, event);
}

// Complex copy; the check is the same as for the real copies.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCcopyNative(JNIEnv* env, jclass, jlong n,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer, jlong y_offset, jlong y_inc,
    jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCcopy(n=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, TwoVectors, CLBlastCcopy>>(env,
        n, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, queue, event);
}

// Double-complex twin of Ccopy.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZcopyNative(JNIEnv* env, jclass, jlong n,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer, jlong y_offset, jlong y_inc,
    jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZcopy(n=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, TwoVectors, CLBlastZcopy>>(env,
        n, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, queue, event);
}

// alpha is the Scalar that TwoVectors' second form drops before the shared tests.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSaxpyNative(JNIEnv* env, jclass, jlong n,
    jfloat alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer, jlong y_offset,
    jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastSaxpy(n=%ld, alpha=%f, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, TwoVectors, CLBlastSaxpy>>(env,
        n, alpha, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, queue, event);
}

// Double twin of Saxpy, alpha logged with %lf.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDaxpyNative(JNIEnv* env, jclass, jlong n,
    jdouble alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer, jlong y_offset,
    jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDaxpy(n=%ld, alpha=%lf, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, TwoVectors, CLBlastDaxpy>>(env,
        n, alpha, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, queue, event);
}

// Complex alpha as a float array; the same ten-argument TwoVectors form takes it.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCaxpyNative(JNIEnv* env, jclass, jlong n,
    jfloatArray alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer, jlong y_offset,
    jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCaxpy(n=%ld, alpha=%p, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, TwoVectors, CLBlastCaxpy>>(env,
        n, alpha, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, queue, event);
}

// Double-complex twin of Caxpy.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZaxpyNative(JNIEnv* env, jclass, jlong n,
    jdoubleArray alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer, jlong y_offset,
    jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZaxpy(n=%ld, alpha=%p, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, TwoVectors, CLBlastZaxpy>>(env,
        n, alpha, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, queue, event);
}


// Dot products

struct DotProduct
{
    // dot takes no alpha, so only this Scalar-free signature exists; x and y are tested before the
    // result scalar, and ReductionLoop{n} comes last.
    template <typename Checks>
    static void check(Checks& checks, size_t n, cl_mem dot_buffer, size_t dot_offset, cl_mem x_buffer,
        size_t x_offset, size_t x_inc, cl_mem y_buffer, size_t y_offset, size_t y_inc, cl_command_queue*, cl_event*)
    {
        checks.dimensions({n})
            .vector(x_buffer, n, x_offset, x_inc, vectorX)
            .vector(y_buffer, n, y_offset, y_inc, vectorY)
            .scalar(dot_buffer, dot_offset)
            .kernelInts(ReductionLoop{n});
    }
};

// The result goes to dot_buffer at dot_offset on the device. Example: n=1000 tests x and y for
// 1000 elements each, then the scalar at dot_offset.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSdotNative(JNIEnv* env, jclass, jlong n,
    jobject dot_buffer, jlong dot_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer,
    jlong y_offset, jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastSdot(n=%ld, dot_buffer=%p, dot_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, DotProduct, CLBlastSdot>>(env,
        n, dot_buffer, dot_offset, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, queue, event);
}

// Double twin of Sdot under the same plan.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDdotNative(JNIEnv* env, jclass, jlong n,
    jobject dot_buffer, jlong dot_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer,
    jlong y_offset, jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDdot(n=%ld, dot_buffer=%p, dot_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, DotProduct, CLBlastDdot>>(env,
        n, dot_buffer, dot_offset, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, queue, event);
}

// Unconjugated complex dot, with the same checks as Cdotc, which differs only in the CLBlast
// function.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCdotuNative(JNIEnv* env, jclass, jlong n,
    jobject dot_buffer, jlong dot_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer,
    jlong y_offset, jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCdotu(n=%ld, dot_buffer=%p, dot_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, DotProduct, CLBlastCdotu>>(env,
        n, dot_buffer, dot_offset, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, queue, event);
}

// Double-complex twin of Cdotu.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZdotuNative(JNIEnv* env, jclass, jlong n,
    jobject dot_buffer, jlong dot_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer,
    jlong y_offset, jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZdotu(n=%ld, dot_buffer=%p, dot_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, DotProduct, CLBlastZdotu>>(env,
        n, dot_buffer, dot_offset, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, queue, event);
}

// Conjugated complex dot in the BLAS sense; the checks are Cdotu's.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCdotcNative(JNIEnv* env, jclass, jlong n,
    jobject dot_buffer, jlong dot_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer,
    jlong y_offset, jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCdotc(n=%ld, dot_buffer=%p, dot_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, DotProduct, CLBlastCdotc>>(env,
        n, dot_buffer, dot_offset, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, queue, event);
}

// Double-complex twin of Cdotc.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZdotcNative(JNIEnv* env, jclass, jlong n,
    jobject dot_buffer, jlong dot_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer,
    jlong y_offset, jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZdotc(n=%ld, dot_buffer=%p, dot_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, DotProduct, CLBlastZdotc>>(env,
        n, dot_buffer, dot_offset, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, queue, event);
}


// Norms, sums and index searches

struct VectorToScalar
{
    // Shared by nrm2, asum and sum: x first, then the one result at result_offset, then
    // ReductionLoop{n} as for the dot products.
    template <typename Checks>
    static void check(Checks& checks, size_t n, cl_mem result_buffer, size_t result_offset, cl_mem x_buffer,
        size_t x_offset, size_t x_inc, cl_command_queue*, cl_event*)
    {
        checks.dimensions({n})
            .vector(x_buffer, n, x_offset, x_inc, vectorX)
            .scalar(result_buffer, result_offset)
            .kernelInts(ReductionLoop{n});
    }
};

// Like VectorToScalar, but the result is tested with index rather than scalar, since it is a
// position in x.
struct VectorToIndex
{
    template <typename Checks>
    static void check(Checks& checks, size_t n, cl_mem index_buffer, size_t index_offset, cl_mem x_buffer,
        size_t x_offset, size_t x_inc, cl_command_queue*, cl_event*)
    {
        checks.dimensions({n})
            .vector(x_buffer, n, x_offset, x_inc, vectorX)
            .index(index_buffer, index_offset)
            .kernelInts(ReductionLoop{n});
    }
};

// Example: n=64 tests x for 64 elements, then the norm's slot at nrm2_offset.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSnrm2Native(JNIEnv* env, jclass, jlong n,
    jobject nrm2_buffer, jlong nrm2_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastSnrm2(n=%ld, nrm2_buffer=%p, nrm2_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, VectorToScalar, CLBlastSnrm2>>(env,
        n, nrm2_buffer, nrm2_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Double twin of Snrm2.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDnrm2Native(JNIEnv* env, jclass, jlong n,
    jobject nrm2_buffer, jlong nrm2_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastDnrm2(n=%ld, nrm2_buffer=%p, nrm2_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, VectorToScalar, CLBlastDnrm2>>(env,
        n, nrm2_buffer, nrm2_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Complex input with cl_float2 elements under the same checks as the real norms.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastScnrm2Native(JNIEnv* env, jclass, jlong n,
    jobject nrm2_buffer, jlong nrm2_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastScnrm2(n=%ld, nrm2_buffer=%p, nrm2_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, VectorToScalar, CLBlastScnrm2>>(env,
        n, nrm2_buffer, nrm2_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Double-complex twin of Scnrm2.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDznrm2Native(JNIEnv* env, jclass, jlong n,
    jobject nrm2_buffer, jlong nrm2_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastDznrm2(n=%ld, nrm2_buffer=%p, nrm2_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, VectorToScalar, CLBlastDznrm2>>(env,
        n, nrm2_buffer, nrm2_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Sum of absolute values; same plan as nrm2, with asum_buffer holding the result.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSasumNative(JNIEnv* env, jclass, jlong n,
    jobject asum_buffer, jlong asum_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastSasum(n=%ld, asum_buffer=%p, asum_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, VectorToScalar, CLBlastSasum>>(env,
        n, asum_buffer, asum_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Double twin of Sasum.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDasumNative(JNIEnv* env, jclass, jlong n,
    jobject asum_buffer, jlong asum_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastDasum(n=%ld, asum_buffer=%p, asum_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, VectorToScalar, CLBlastDasum>>(env,
        n, asum_buffer, asum_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Complex form of asum with cl_float2 elements.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastScasumNative(JNIEnv* env, jclass, jlong n,
    jobject asum_buffer, jlong asum_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastScasum(n=%ld, asum_buffer=%p, asum_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, VectorToScalar, CLBlastScasum>>(env,
        n, asum_buffer, asum_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Double-complex twin of Scasum.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDzasumNative(JNIEnv* env, jclass, jlong n,
    jobject asum_buffer, jlong asum_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastDzasum(n=%ld, asum_buffer=%p, asum_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, VectorToScalar, CLBlastDzasum>>(env,
        n, asum_buffer, asum_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Plain sum; same check plan as asum, the result at sum_offset.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSsumNative(JNIEnv* env, jclass, jlong n,
    jobject sum_buffer, jlong sum_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastSsum(n=%ld, sum_buffer=%p, sum_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, VectorToScalar, CLBlastSsum>>(env,
        n, sum_buffer, sum_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Double twin of Ssum.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDsumNative(JNIEnv* env, jclass, jlong n,
    jobject sum_buffer, jlong sum_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastDsum(n=%ld, sum_buffer=%p, sum_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, VectorToScalar, CLBlastDsum>>(env,
        n, sum_buffer, sum_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Complex form of sum with cl_float2 elements.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastScsumNative(JNIEnv* env, jclass, jlong n,
    jobject sum_buffer, jlong sum_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastScsum(n=%ld, sum_buffer=%p, sum_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, VectorToScalar, CLBlastScsum>>(env,
        n, sum_buffer, sum_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Double-complex twin of Scsum.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDzsumNative(JNIEnv* env, jclass, jlong n,
    jobject sum_buffer, jlong sum_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastDzsum(n=%ld, sum_buffer=%p, sum_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, VectorToScalar, CLBlastDzsum>>(env,
        n, sum_buffer, sum_offset, x_buffer, x_offset, x_inc, queue, event);
}

// The result is an index, so VectorToIndex tests imax_buffer through index; the float element type
// concerns x only.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastiSamaxNative(JNIEnv* env, jclass, jlong n,
    jobject imax_buffer, jlong imax_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastiSamax(n=%ld, imax_buffer=%p, imax_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, VectorToIndex, CLBlastiSamax>>(env,
        n, imax_buffer, imax_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Double twin of iSamax.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastiDamaxNative(JNIEnv* env, jclass, jlong n,
    jobject imax_buffer, jlong imax_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastiDamax(n=%ld, imax_buffer=%p, imax_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, VectorToIndex, CLBlastiDamax>>(env,
        n, imax_buffer, imax_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Complex form of iSamax under the same checks.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastiCamaxNative(JNIEnv* env, jclass, jlong n,
    jobject imax_buffer, jlong imax_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastiCamax(n=%ld, imax_buffer=%p, imax_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, VectorToIndex, CLBlastiCamax>>(env,
        n, imax_buffer, imax_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Double-complex twin of iCamax.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastiZamaxNative(JNIEnv* env, jclass, jlong n,
    jobject imax_buffer, jlong imax_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastiZamax(n=%ld, imax_buffer=%p, imax_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, VectorToIndex, CLBlastiZamax>>(env,
        n, imax_buffer, imax_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Same check plan as iSamax; only the CLBlast function differs.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastiSmaxNative(JNIEnv* env, jclass, jlong n,
    jobject imax_buffer, jlong imax_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastiSmax(n=%ld, imax_buffer=%p, imax_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, VectorToIndex, CLBlastiSmax>>(env,
        n, imax_buffer, imax_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Double twin of iSmax.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastiDmaxNative(JNIEnv* env, jclass, jlong n,
    jobject imax_buffer, jlong imax_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastiDmax(n=%ld, imax_buffer=%p, imax_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, VectorToIndex, CLBlastiDmax>>(env,
        n, imax_buffer, imax_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Complex form of iSmax.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastiCmaxNative(JNIEnv* env, jclass, jlong n,
    jobject imax_buffer, jlong imax_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastiCmax(n=%ld, imax_buffer=%p, imax_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, VectorToIndex, CLBlastiCmax>>(env,
        n, imax_buffer, imax_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Double-complex twin of iCmax.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastiZmaxNative(JNIEnv* env, jclass, jlong n,
    jobject imax_buffer, jlong imax_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastiZmax(n=%ld, imax_buffer=%p, imax_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, VectorToIndex, CLBlastiZmax>>(env,
        n, imax_buffer, imax_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Same check plan as iSmax; the index found goes to imin_buffer at imin_offset.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastiSminNative(JNIEnv* env, jclass, jlong n,
    jobject imin_buffer, jlong imin_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastiSmin(n=%ld, imin_buffer=%p, imin_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, VectorToIndex, CLBlastiSmin>>(env,
        n, imin_buffer, imin_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Double twin of iSmin.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastiDminNative(JNIEnv* env, jclass, jlong n,
    jobject imin_buffer, jlong imin_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastiDmin(n=%ld, imin_buffer=%p, imin_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, VectorToIndex, CLBlastiDmin>>(env,
        n, imin_buffer, imin_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Complex form of iSmin.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastiCminNative(JNIEnv* env, jclass, jlong n,
    jobject imin_buffer, jlong imin_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastiCmin(n=%ld, imin_buffer=%p, imin_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, VectorToIndex, CLBlastiCmin>>(env,
        n, imin_buffer, imin_offset, x_buffer, x_offset, x_inc, queue, event);
}

// Double-complex twin of iCmin.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastiZminNative(JNIEnv* env, jclass, jlong n,
    jobject imin_buffer, jlong imin_offset, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastiZmin(n=%ld, imin_buffer=%p, imin_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, VectorToIndex, CLBlastiZmin>>(env,
        n, imin_buffer, imin_offset, x_buffer, x_offset, x_inc, queue, event);
}


// Matrix-vector multiplies

// CLBlast's general matrix-vector tests, which its other matrix-vector routines reuse: an m×n
// matrix (a band of kl + ku + 1 diagonals where kl or ku is not zero; packed where asked), then x of
// n and y of m elements, the other way round when transposed. A packed triangle's kernel forms n(n - 1).
struct MatrixVectorOperands
{
    // Memory rather than cl_mem, so the copy that checks.copyOf gives can take x's place in
    // triangularMatrixVector.
    Memory a;
    size_t a_offset;
    size_t a_ld;
    Memory x;
    size_t x_offset;
    size_t x_inc;
    // Holds x's own buffer when triangularMatrixVector tests x in place.
    Memory y;
    size_t y_offset;
    size_t y_inc;
};

// y names the operand that y's failures are reported as: vectorY unless a caller passes vectorX.
// The checks are returned for chaining.
template <typename Checks>
Checks& matrixVector(Checks& checks, Layout layout, Transpose a_transpose, size_t m, size_t n, size_t kl, size_t ku,
    bool packed, const MatrixVectorOperands& operands, const Operand& y = vectorY)
{
    const bool rowMajor = layout == CLBlastLayoutRowMajor;
    // Any transpose but No, Conjugate included, swaps the two vector lengths below.
    const bool transposed = a_transpose != CLBlastTransposeNo;
    // The dimensions come first for every variant, packed or not.
    checks.dimensions({m, n});
    if (packed)
    {
        // A packed triangle has no leading dimension: only n and the offset are tested.
        checks.packed(operands.a, n, operands.a_offset, matrixA);
    }
    else
    {
        // Example: kl=2, ku=1 gives a band of 4; kl=ku=0 gives the full extent, n for row-major
        // and m for column-major.
        const Span one = kl != 0 || ku != 0 ? Span(kl) + ku + 1 : Span(rowMajor ? n : m);
        // The second extent is m for row-major and n for column-major, so a full m×n matrix is
        // tested as (m, n) column-major and (n, m) row-major.
        checks.matrix(operands.a, one, rowMajor ? m : n, operands.a_offset, operands.a_ld, matrixA);
    }
    // Example: m=3, n=5 untransposed tests x for 5 and y for 3 elements; transposed, x for 3 and y
    // for 5.
    checks.vector(operands.x, transposed ? m : n, operands.x_offset, operands.x_inc, vectorX)
        .vector(operands.y, transposed ? n : m, operands.y_offset, operands.y_inc, y);
    // The packed kernel integers come after both vectors, as the last test.
    if (packed) checks.kernelInts(PackedTriangle{n});
    return checks;
}

// gemv passes no band (0, 0) and no packing, so A is tested as a full m×n matrix.
struct GeneralMatrixVector
{
    template <typename Checks, typename Scalar>
    static void check(Checks& checks, Layout layout, Transpose a_transpose, size_t m, size_t n, Scalar,
        cl_mem a_buffer, size_t a_offset, size_t a_ld, cl_mem x_buffer, size_t x_offset, size_t x_inc, Scalar,
        cl_mem y_buffer, size_t y_offset, size_t y_inc, cl_command_queue*, cl_event*)
    {
        // Both unnamed Scalar slots, alpha and beta, go unread.
        matrixVector(checks, layout, a_transpose, m, n, 0, 0, false,
                     {a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc});
    }
};

// gbmv: the general tests with the band, then the band-edge integers of the dimension the layout
// picks.
struct BandMatrixVector
{
    template <typename Checks, typename Scalar>
    static void check(Checks& checks, Layout layout, Transpose a_transpose, size_t m, size_t n, size_t kl,
        size_t ku, Scalar, cl_mem a_buffer, size_t a_offset, size_t a_ld, cl_mem x_buffer, size_t x_offset,
        size_t x_inc, Scalar, cl_mem y_buffer, size_t y_offset, size_t y_inc, cl_command_queue*, cl_event*)
    {
        const bool rowMajor = layout == CLBlastLayoutRowMajor;
        // Example: row-major, m=100, ku=3 adds BandEdge{100, 3}; column-major, n=80, kl=2 adds
        // BandEdge{80, 2}.
        matrixVector(checks, layout, a_transpose, m, n, kl, ku, false,
                     {a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc})
            .kernelInts(BandEdge{rowMajor ? m : n, rowMajor ? ku : kl});
    }
};

// hemv and symv: n×n, never transposed, the triangle unread.
struct SymmetricMatrixVector
{
    template <typename Checks, typename Scalar>
    static void check(Checks& checks, Layout layout, Triangle, size_t n, Scalar, cl_mem a_buffer,
        size_t a_offset, size_t a_ld, cl_mem x_buffer, size_t x_offset, size_t x_inc, Scalar, cl_mem y_buffer,
        size_t y_offset, size_t y_inc, cl_command_queue*, cl_event*)
    {
        matrixVector(checks, layout, CLBlastTransposeNo, n, n, 0, 0, false,
                     {a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc});
    }
};

// hbmv and sbmv: k goes in as kl with ku 0, a band of k + 1 diagonals.
struct SymmetricBandMatrixVector
{
    template <typename Checks, typename Scalar>
    static void check(Checks& checks, Layout layout, Triangle, size_t n, size_t k, Scalar, cl_mem a_buffer,
        size_t a_offset, size_t a_ld, cl_mem x_buffer, size_t x_offset, size_t x_inc, Scalar, cl_mem y_buffer,
        size_t y_offset, size_t y_inc, cl_command_queue*, cl_event*)
    {
        // With k = 0 the band test falls back to the full extent n, and BandEdge{n, 0} is still
        // added.
        matrixVector(checks, layout, CLBlastTransposeNo, n, n, k, 0, false,
                     {a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc})
            .kernelInts(BandEdge{n, k});
    }
};

// hpmv and spmv: the packed path with n×n and no transpose.
struct PackedMatrixVector
{
    template <typename Checks, typename Scalar>
    static void check(Checks& checks, Layout layout, Triangle, size_t n, Scalar, cl_mem ap_buffer,
        size_t ap_offset, cl_mem x_buffer, size_t x_offset, size_t x_inc, Scalar, cl_mem y_buffer, size_t y_offset,
        size_t y_inc, cl_command_queue*, cl_event*)
    {
        // a_ld is 0, as the packed path reads only a, n and a_offset.
        matrixVector(checks, layout, CLBlastTransposeNo, n, n, 0, 0, true,
                     {ap_buffer, ap_offset, 0, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc});
    }
};

// Example: column-major, no transpose, m=6, n=4: A is tested as (6, 4), x for 4 elements, y for 6.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSgemvNative(JNIEnv* env, jclass, jint layout,
    jint a_transpose, jlong m, jlong n, jfloat alpha, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject x_buffer, jlong x_offset, jlong x_inc, jfloat beta, jobject y_buffer, jlong y_offset, jlong y_inc,
    jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastSgemv(layout=%d, a_transpose=%d, m=%ld, n=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%f, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, GeneralMatrixVector, CLBlastSgemv>>(env,
        layout, a_transpose, m, n, alpha, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc, beta, y_buffer,
        y_offset, y_inc, queue, event);
}

// Example: row-major, transposed, m=2, n=9: A is tested as (9, 2), x for 2 elements, y for 9.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDgemvNative(JNIEnv* env, jclass, jint layout,
    jint a_transpose, jlong m, jlong n, jdouble alpha, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject x_buffer, jlong x_offset, jlong x_inc, jdouble beta, jobject y_buffer, jlong y_offset,
    jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDgemv(layout=%d, a_transpose=%d, m=%ld, n=%ld, alpha=%lf, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%lf, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, GeneralMatrixVector, CLBlastDgemv>>(env,
        layout, a_transpose, m, n, alpha, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc, beta, y_buffer,
        y_offset, y_inc, queue, event);
}

// Conjugate transpose counts as transposed. Example: column-major, m=5, n=3, conjugated: A as (5,
// 3), x for 5, y for 3.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCgemvNative(JNIEnv* env, jclass, jint layout,
    jint a_transpose, jlong m, jlong n, jfloatArray alpha, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject x_buffer, jlong x_offset, jlong x_inc, jfloatArray beta, jobject y_buffer, jlong y_offset,
    jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCgemv(layout=%d, a_transpose=%d, m=%ld, n=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%p, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, GeneralMatrixVector, CLBlastCgemv>>(env,
        layout, a_transpose, m, n, alpha, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc, beta, y_buffer,
        y_offset, y_inc, queue, event);
}

// Double-complex twin of Cgemv, alpha and beta as double arrays.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZgemvNative(JNIEnv* env, jclass, jint layout,
    jint a_transpose, jlong m, jlong n, jdoubleArray alpha, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject x_buffer, jlong x_offset, jlong x_inc, jdoubleArray beta, jobject y_buffer, jlong y_offset,
    jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZgemv(layout=%d, a_transpose=%d, m=%ld, n=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%p, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, GeneralMatrixVector, CLBlastZgemv>>(env,
        layout, a_transpose, m, n, alpha, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc, beta, y_buffer,
        y_offset, y_inc, queue, event);
}

// Example: column-major, kl=1, ku=2, m=n=10: A is tested as (4, 10), then x and y, then
// BandEdge{10, 1}.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSgbmvNative(JNIEnv* env, jclass, jint layout,
    jint a_transpose, jlong m, jlong n, jlong kl, jlong ku, jfloat alpha, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject x_buffer, jlong x_offset, jlong x_inc, jfloat beta, jobject y_buffer, jlong y_offset,
    jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastSgbmv(layout=%d, a_transpose=%d, m=%ld, n=%ld, kl=%ld, ku=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%f, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, BandMatrixVector, CLBlastSgbmv>>(env,
        layout, a_transpose, m, n, kl, ku, alpha, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc, beta,
        y_buffer, y_offset, y_inc, queue, event);
}

// Example: row-major, kl=ku=0, m=7, n=3: no band, so A is tested as the full (3, 7), and
// BandEdge{7, 0} still follows.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDgbmvNative(JNIEnv* env, jclass, jint layout,
    jint a_transpose, jlong m, jlong n, jlong kl, jlong ku, jdouble alpha, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject x_buffer, jlong x_offset, jlong x_inc, jdouble beta, jobject y_buffer, jlong y_offset,
    jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDgbmv(layout=%d, a_transpose=%d, m=%ld, n=%ld, kl=%ld, ku=%ld, alpha=%lf, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%lf, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, BandMatrixVector, CLBlastDgbmv>>(env,
        layout, a_transpose, m, n, kl, ku, alpha, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc, beta,
        y_buffer, y_offset, y_inc, queue, event);
}

// Complex band multiply under the same BandMatrixVector plan as Sgbmv.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCgbmvNative(JNIEnv* env, jclass, jint layout,
    jint a_transpose, jlong m, jlong n, jlong kl, jlong ku, jfloatArray alpha, jobject a_buffer,
    jlong a_offset, jlong a_ld, jobject x_buffer, jlong x_offset, jlong x_inc, jfloatArray beta,
    jobject y_buffer, jlong y_offset, jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCgbmv(layout=%d, a_transpose=%d, m=%ld, n=%ld, kl=%ld, ku=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%p, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, BandMatrixVector, CLBlastCgbmv>>(env,
        layout, a_transpose, m, n, kl, ku, alpha, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc, beta,
        y_buffer, y_offset, y_inc, queue, event);
}

// Double-complex twin of Cgbmv.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZgbmvNative(JNIEnv* env, jclass, jint layout,
    jint a_transpose, jlong m, jlong n, jlong kl, jlong ku, jdoubleArray alpha, jobject a_buffer,
    jlong a_offset, jlong a_ld, jobject x_buffer, jlong x_offset, jlong x_inc, jdoubleArray beta,
    jobject y_buffer, jlong y_offset, jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZgbmv(layout=%d, a_transpose=%d, m=%ld, n=%ld, kl=%ld, ku=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%p, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, BandMatrixVector, CLBlastZgbmv>>(env,
        layout, a_transpose, m, n, kl, ku, alpha, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc, beta,
        y_buffer, y_offset, y_inc, queue, event);
}

// Example: n=12 tests A as (12, 12) and x and y for 12 elements each, whatever the layout.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastChemvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jfloatArray alpha, jobject a_buffer, jlong a_offset, jlong a_ld, jobject x_buffer,
    jlong x_offset, jlong x_inc, jfloatArray beta, jobject y_buffer, jlong y_offset, jlong y_inc,
    jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastChemv(layout=%d, triangle=%d, n=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%p, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, SymmetricMatrixVector, CLBlastChemv>>(env,
        layout, triangle, n, alpha, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc, beta, y_buffer,
        y_offset, y_inc, queue, event);
}

// Double-complex twin of Chemv.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZhemvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jdoubleArray alpha, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject x_buffer, jlong x_offset, jlong x_inc, jdoubleArray beta, jobject y_buffer, jlong y_offset,
    jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZhemv(layout=%d, triangle=%d, n=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%p, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, SymmetricMatrixVector, CLBlastZhemv>>(env,
        layout, triangle, n, alpha, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc, beta, y_buffer,
        y_offset, y_inc, queue, event);
}

// Example: k=3, n=50: a band of 4, A tested as (4, 50), then BandEdge{50, 3}.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastChbmvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jlong k, jfloatArray alpha, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject x_buffer, jlong x_offset, jlong x_inc, jfloatArray beta, jobject y_buffer, jlong y_offset,
    jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastChbmv(layout=%d, triangle=%d, n=%ld, k=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%p, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, SymmetricBandMatrixVector, CLBlastChbmv>>(env,
        layout, triangle, n, k, alpha, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc, beta, y_buffer,
        y_offset, y_inc, queue, event);
}

// Double-complex twin of Chbmv.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZhbmvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jlong k, jdoubleArray alpha, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject x_buffer, jlong x_offset, jlong x_inc, jdoubleArray beta, jobject y_buffer, jlong y_offset,
    jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZhbmv(layout=%d, triangle=%d, n=%ld, k=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%p, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, SymmetricBandMatrixVector, CLBlastZhbmv>>(env,
        layout, triangle, n, k, alpha, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc, beta, y_buffer,
        y_offset, y_inc, queue, event);
}

// Packed: ap is tested through packed with n and ap_offset, then x and y, then PackedTriangle{n}.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastChpmvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jfloatArray alpha, jobject ap_buffer, jlong ap_offset, jobject x_buffer,
    jlong x_offset, jlong x_inc, jfloatArray beta, jobject y_buffer, jlong y_offset, jlong y_inc,
    jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastChpmv(layout=%d, triangle=%d, n=%ld, alpha=%p, ap_buffer=%p, ap_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%p, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, PackedMatrixVector, CLBlastChpmv>>(env,
        layout, triangle, n, alpha, ap_buffer, ap_offset, x_buffer, x_offset, x_inc, beta, y_buffer, y_offset,
        y_inc, queue, event);
}

// Double-complex twin of Chpmv.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZhpmvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jdoubleArray alpha, jobject ap_buffer, jlong ap_offset, jobject x_buffer,
    jlong x_offset, jlong x_inc, jdoubleArray beta, jobject y_buffer, jlong y_offset, jlong y_inc,
    jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZhpmv(layout=%d, triangle=%d, n=%ld, alpha=%p, ap_buffer=%p, ap_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%p, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, PackedMatrixVector, CLBlastZhpmv>>(env,
        layout, triangle, n, alpha, ap_buffer, ap_offset, x_buffer, x_offset, x_inc, beta, y_buffer, y_offset,
        y_inc, queue, event);
}

// Real symmetric twin of Chemv under SymmetricMatrixVector, scalars as floats.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSsymvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jfloat alpha, jobject a_buffer, jlong a_offset, jlong a_ld, jobject x_buffer,
    jlong x_offset, jlong x_inc, jfloat beta, jobject y_buffer, jlong y_offset, jlong y_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastSsymv(layout=%d, triangle=%d, n=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%f, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, SymmetricMatrixVector, CLBlastSsymv>>(env,
        layout, triangle, n, alpha, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc, beta, y_buffer,
        y_offset, y_inc, queue, event);
}

// Double twin of Ssymv.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDsymvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jdouble alpha, jobject a_buffer, jlong a_offset, jlong a_ld, jobject x_buffer,
    jlong x_offset, jlong x_inc, jdouble beta, jobject y_buffer, jlong y_offset, jlong y_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastDsymv(layout=%d, triangle=%d, n=%ld, alpha=%lf, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%lf, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, SymmetricMatrixVector, CLBlastDsymv>>(env,
        layout, triangle, n, alpha, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc, beta, y_buffer,
        y_offset, y_inc, queue, event);
}

// Example: n=20, k=0: no band, A tested as (20, 20), then BandEdge{20, 0}.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSsbmvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jlong k, jfloat alpha, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject x_buffer, jlong x_offset, jlong x_inc, jfloat beta, jobject y_buffer, jlong y_offset, jlong y_inc,
    jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastSsbmv(layout=%d, triangle=%d, n=%ld, k=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%f, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, SymmetricBandMatrixVector, CLBlastSsbmv>>(env,
        layout, triangle, n, k, alpha, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc, beta, y_buffer,
        y_offset, y_inc, queue, event);
}

// Double twin of Ssbmv.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDsbmvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jlong k, jdouble alpha, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject x_buffer, jlong x_offset, jlong x_inc, jdouble beta, jobject y_buffer, jlong y_offset,
    jlong y_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDsbmv(layout=%d, triangle=%d, n=%ld, k=%ld, alpha=%lf, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%lf, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, SymmetricBandMatrixVector, CLBlastDsbmv>>(env,
        layout, triangle, n, k, alpha, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc, beta, y_buffer,
        y_offset, y_inc, queue, event);
}

// Real twin of Chpmv: the packed path with float elements.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSspmvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jfloat alpha, jobject ap_buffer, jlong ap_offset, jobject x_buffer,
    jlong x_offset, jlong x_inc, jfloat beta, jobject y_buffer, jlong y_offset, jlong y_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastSspmv(layout=%d, triangle=%d, n=%ld, alpha=%f, ap_buffer=%p, ap_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%f, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, PackedMatrixVector, CLBlastSspmv>>(env,
        layout, triangle, n, alpha, ap_buffer, ap_offset, x_buffer, x_offset, x_inc, beta, y_buffer, y_offset,
        y_inc, queue, event);
}

// Double twin of Sspmv.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDspmvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jdouble alpha, jobject ap_buffer, jlong ap_offset, jobject x_buffer,
    jlong x_offset, jlong x_inc, jdouble beta, jobject y_buffer, jlong y_offset, jlong y_inc, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastDspmv(layout=%d, triangle=%d, n=%ld, alpha=%lf, ap_buffer=%p, ap_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, beta=%lf, y_buffer=%p, y_offset=%ld, y_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, PackedMatrixVector, CLBlastDspmv>>(env,
        layout, triangle, n, alpha, ap_buffer, ap_offset, x_buffer, x_offset, x_inc, beta, y_buffer, y_offset,
        y_inc, queue, event);
}


// Triangular matrix-vector multiplies and solves

// trmv, tbmv and tpmv first copy the first n * x_inc + x_offset elements of x into a buffer that
// CLBlast allocates itself, before they test anything; where the device would refuse that buffer
// (CLBlast 1.5.3 then ends the process) or the copy, the call gets OpenCL's status without reaching
// CLBlast. The general matrix-vector tests follow, on the copy as x and on x itself as y, whose
// failures CLBlast reports as x's.
// The elements of x that CLBlast copies: n * x_inc + x_offset, wrapped.
inline Span copiedElements(size_t n, size_t x_offset, size_t x_inc) { return Span(n) * x_inc + x_offset; }

// Shared by trmv, tbmv and tpmv: a is full, band or packed as k and packed choose, and the copy
// plays x in the tests.
template <typename Checks>
Checks& triangularMatrixVector(Checks& checks, Layout layout, Transpose a_transpose, size_t n, size_t k,
    bool packed, Memory a, size_t a_offset, size_t a_ld, cl_mem x_buffer, size_t x_offset, size_t x_inc)
{
    // Example: n=4, x_offset=3, x_inc=2 asks for 4·2 + 3 = 11 copied elements.
    const Memory copy = checks.copyOf(x_buffer, copiedElements(n, x_offset, x_inc));
    // The copy takes x's slot with x's offset and increment, x itself goes in as y labelled
    // vectorX, and m and n are both n.
    return matrixVector(checks, layout, a_transpose, n, n, k, 0, packed,
                        {a, a_offset, a_ld, copy, x_offset, x_inc, x_buffer, x_offset, x_inc}, vectorX);
}

// The transpose is passed but swaps nothing, as both vector lengths are n; the triangle and
// diagonal are unread.
struct TriangularMatrixVector
{
    // Set on all four triangular matrix-vector plans, the ones whose check copies x.
    static constexpr bool copiesVector = true;

    template <typename Checks>
    static void check(Checks& checks, Layout layout, Triangle, Transpose a_transpose, Diagonal, size_t n,
        cl_mem a_buffer, size_t a_offset, size_t a_ld, cl_mem x_buffer, size_t x_offset, size_t x_inc,
        cl_command_queue*, cl_event*)
    {
        triangularMatrixVector(checks, layout, a_transpose, n, 0, false, a_buffer, a_offset, a_ld, x_buffer,
                               x_offset, x_inc);
    }
};

// tbmv: the band path with kl = k.
struct TriangularBandMatrixVector
{
    static constexpr bool copiesVector = true;

    template <typename Checks>
    static void check(Checks& checks, Layout layout, Triangle, Transpose a_transpose, Diagonal, size_t n,
        size_t k, cl_mem a_buffer, size_t a_offset, size_t a_ld, cl_mem x_buffer, size_t x_offset, size_t x_inc,
        cl_command_queue*, cl_event*)
    {
        // Example: n=30, k=2: a band of 3, then BandEdge{30, 2}; unlike gbmv, the layout picks
        // nothing here.
        triangularMatrixVector(checks, layout, a_transpose, n, k, false, a_buffer, a_offset, a_ld, x_buffer,
                               x_offset, x_inc)
            .kernelInts(BandEdge{n, k});
    }
};

// tpmv: the packed path, whose packed kernel integers come from matrixVector.
struct TriangularPackedMatrixVector
{
    static constexpr bool copiesVector = true;

    template <typename Checks>
    static void check(Checks& checks, Layout layout, Triangle, Transpose a_transpose, Diagonal, size_t n,
        cl_mem ap_buffer, size_t ap_offset, cl_mem x_buffer, size_t x_offset, size_t x_inc, cl_command_queue*,
        cl_event*)
    {
        // a_ld is 0, as the packed path reads none.
        triangularMatrixVector(checks, layout, a_transpose, n, 0, true, ap_buffer, ap_offset, 0, x_buffer, x_offset,
                               x_inc);
    }
};

// trsv tests A and x against their buffers, then copies x the same way and solves on the copy, with
// x's offset and increment, untested: a negative increment leaves the copy too short.
struct TriangularSolve
{
    static constexpr bool copiesVector = true;

    // Layout is unnamed, so A is tested as (n, n) in either layout, and the original x is tested
    // before the copy is made.
    template <typename Checks>
    static void check(Checks& checks, Layout, Triangle, Transpose, Diagonal, size_t n, cl_mem a_buffer,
        size_t a_offset, size_t a_ld, cl_mem x_buffer, size_t x_offset, size_t x_inc, cl_command_queue*, cl_event*)
    {
        checks.dimensions({n})
            .matrix(a_buffer, n, n, a_offset, a_ld, matrixA)
            .vector(x_buffer, n, x_offset, x_inc, vectorX);
        // Same count as trmv: n=10, x_inc=1, x_offset=0 copies 10 elements.
        const Memory copy = checks.copyOf(x_buffer, copiedElements(n, x_offset, x_inc));
        // The copy is tested for the solve's reach with x's offset and increment, under the
        // vectorX label.
        checks.reaches(copy, n, x_offset, x_inc, vectorX);
    }
};

// Example: n=8, x_offset=0, x_inc=1: 8 elements are copied first, then A is tested as (8, 8) and
// the copy and x for 8 elements.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastStrmvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastStrmv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, TriangularMatrixVector, CLBlastStrmv>>(env,
        layout, triangle, a_transpose, diagonal, n, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc,
        queue, event);
}

// Double twin of Strmv.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDtrmvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDtrmv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, TriangularMatrixVector, CLBlastDtrmv>>(env,
        layout, triangle, a_transpose, diagonal, n, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc,
        queue, event);
}

// Complex trmv; a conjugate transpose changes nothing in the tests, both lengths being n.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCtrmvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCtrmv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, TriangularMatrixVector, CLBlastCtrmv>>(env,
        layout, triangle, a_transpose, diagonal, n, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc,
        queue, event);
}

// Double-complex twin of Ctrmv.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZtrmvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZtrmv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, TriangularMatrixVector, CLBlastZtrmv>>(env,
        layout, triangle, a_transpose, diagonal, n, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc,
        queue, event);
}

// Example: n=16, k=4, unit stride, zero offset: 16 elements copied, A tested as (5, 16) in either
// layout, then BandEdge{16, 4}.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastStbmvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jlong k, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastStbmv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, k=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, TriangularBandMatrixVector, CLBlastStbmv>>(env,
        layout, triangle, a_transpose, diagonal, n, k, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc,
        queue, event);
}

// Double twin of Stbmv.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDtbmvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jlong k, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDtbmv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, k=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, TriangularBandMatrixVector, CLBlastDtbmv>>(env,
        layout, triangle, a_transpose, diagonal, n, k, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc,
        queue, event);
}

// Complex band form under TriangularBandMatrixVector.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCtbmvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jlong k, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCtbmv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, k=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, TriangularBandMatrixVector, CLBlastCtbmv>>(env,
        layout, triangle, a_transpose, diagonal, n, k, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc,
        queue, event);
}

// Double-complex twin of Ctbmv.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZtbmvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jlong k, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZtbmv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, k=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, TriangularBandMatrixVector, CLBlastZtbmv>>(env,
        layout, triangle, a_transpose, diagonal, n, k, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc,
        queue, event);
}

// Example: n=6 at unit stride and zero offset: 6 elements copied, ap tested packed for 6, then
// PackedTriangle{6}.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastStpmvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jobject ap_buffer, jlong ap_offset,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastStpmv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, ap_buffer=%p, ap_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, TriangularPackedMatrixVector, CLBlastStpmv>>(env,
        layout, triangle, a_transpose, diagonal, n, ap_buffer, ap_offset, x_buffer, x_offset, x_inc, queue,
        event);
}

// Double twin of Stpmv.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDtpmvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jobject ap_buffer, jlong ap_offset,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDtpmv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, ap_buffer=%p, ap_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, TriangularPackedMatrixVector, CLBlastDtpmv>>(env,
        layout, triangle, a_transpose, diagonal, n, ap_buffer, ap_offset, x_buffer, x_offset, x_inc, queue,
        event);
}

// Complex packed form under TriangularPackedMatrixVector.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCtpmvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jobject ap_buffer, jlong ap_offset,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCtpmv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, ap_buffer=%p, ap_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, TriangularPackedMatrixVector, CLBlastCtpmv>>(env,
        layout, triangle, a_transpose, diagonal, n, ap_buffer, ap_offset, x_buffer, x_offset, x_inc, queue,
        event);
}

// Double-complex twin of Ctpmv.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZtpmvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jobject ap_buffer, jlong ap_offset,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZtpmv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, ap_buffer=%p, ap_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, TriangularPackedMatrixVector, CLBlastZtpmv>>(env,
        layout, triangle, a_transpose, diagonal, n, ap_buffer, ap_offset, x_buffer, x_offset, x_inc, queue,
        event);
}

// Unlike Strmv, A and x are tested before the copy. Example: n=5 tests A as (5, 5) and x for 5,
// then copies 5 elements at unit stride.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastStrsvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastStrsv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, TriangularSolve, CLBlastStrsv>>(env,
        layout, triangle, a_transpose, diagonal, n, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc,
        queue, event);
}

// Double twin of Strsv.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDtrsvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDtrsv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, TriangularSolve, CLBlastDtrsv>>(env,
        layout, triangle, a_transpose, diagonal, n, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc,
        queue, event);
}

// Complex solve under TriangularSolve.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCtrsvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCtrsv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, TriangularSolve, CLBlastCtrsv>>(env,
        layout, triangle, a_transpose, diagonal, n, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc,
        queue, event);
}

// Double-complex twin of Ctrsv.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZtrsvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZtrsv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, TriangularSolve, CLBlastZtrsv>>(env,
        layout, triangle, a_transpose, diagonal, n, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc,
        queue, event);
}

// No check plan: tbsv goes through callRoutine with its log format only, unlike tbmv.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastStbsvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jlong k, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastStbsv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, k=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, CLBlastStbsv>(env,
        layout, triangle, a_transpose, diagonal, n, k, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc,
        queue, event);
}

// Double twin of Stbsv, likewise without a check plan.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDtbsvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jlong k, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDtbsv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, k=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, CLBlastDtbsv>(env,
        layout, triangle, a_transpose, diagonal, n, k, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc,
        queue, event);
}

// Complex band solve, without a check plan.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCtbsvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jlong k, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCtbsv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, k=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, CLBlastCtbsv>(env,
        layout, triangle, a_transpose, diagonal, n, k, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc,
        queue, event);
}

// Double-complex twin of Ctbsv.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZtbsvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jlong k, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZtbsv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, k=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, CLBlastZtbsv>(env,
        layout, triangle, a_transpose, diagonal, n, k, a_buffer, a_offset, a_ld, x_buffer, x_offset, x_inc,
        queue, event);
}

// No check plan either: tpsv goes through callRoutine with its log format only.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastStpsvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jobject ap_buffer, jlong ap_offset,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastStpsv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, ap_buffer=%p, ap_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, CLBlastStpsv>(env,
        layout, triangle, a_transpose, diagonal, n, ap_buffer, ap_offset, x_buffer, x_offset, x_inc, queue,
        event);
}

// Double twin of Stpsv.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDtpsvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jobject ap_buffer, jlong ap_offset,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDtpsv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, ap_buffer=%p, ap_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, CLBlastDtpsv>(env,
        layout, triangle, a_transpose, diagonal, n, ap_buffer, ap_offset, x_buffer, x_offset, x_inc, queue,
        event);
}

// Complex packed solve, without a check plan.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCtpsvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jobject ap_buffer, jlong ap_offset,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCtpsv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, ap_buffer=%p, ap_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, CLBlastCtpsv>(env,
        layout, triangle, a_transpose, diagonal, n, ap_buffer, ap_offset, x_buffer, x_offset, x_inc, queue,
        event);
}

// Double-complex twin of Ctpsv.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZtpsvNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jint diagonal, jlong n, jobject ap_buffer, jlong ap_offset,
    jobject x_buffer, jlong x_offset, jlong x_inc, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZtpsv(layout=%d, triangle=%d, a_transpose=%d, diagonal=%d, n=%ld, ap_buffer=%p, ap_offset=%ld, x_buffer=%p, x_offset=%ld, x_inc=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, CLBlastZtpsv>(env,
        layout, triangle, a_transpose, diagonal, n, ap_buffer, ap_offset, x_buffer, x_offset, x_inc, queue,
        event);
}


// Rank-1 and rank-2 updates

struct RankOne
{
    // ger, geru and gerc; the unnamed Scalar is alpha, which the check does not read.
    template <typename Checks, typename Scalar>
    static void check(Checks& checks, Layout layout, size_t m, size_t n, Scalar, cl_mem x_buffer, size_t x_offset,
        size_t x_inc, cl_mem y_buffer, size_t y_offset, size_t y_inc, cl_mem a_buffer, size_t a_offset, size_t a_ld,
        cl_command_queue*, cl_event*)
    {
        const bool rowMajor = layout == CLBlastLayoutRowMajor;
        // A is tested first though it comes last in the arguments. Example: column-major, m=4,
        // n=9: A as (4, 9), x for 4 elements, y for 9.
        checks.dimensions({m, n})
            .matrix(a_buffer, rowMajor ? n : m, rowMajor ? m : n, a_offset, a_ld, matrixA)
            .vector(x_buffer, m, x_offset, x_inc, vectorX)
            .vector(y_buffer, n, y_offset, y_inc, vectorY);
    }
};

// her, syr, hpr and spr test A (full or packed), then x; her2, syr2, hpr2 and spr2 also y.
struct SymmetricRankUpdate
{
    // her and syr. The four overloads take 12, 11, 15 and 14 arguments after checks, so overload
    // resolution picks by count alone.
    template <typename Checks, typename Scalar>
    static void check(Checks& checks, Layout, Triangle, size_t n, Scalar, cl_mem x_buffer, size_t x_offset,
        size_t x_inc, cl_mem a_buffer, size_t a_offset, size_t a_ld, cl_command_queue*, cl_event*)
    {
        // full tests A as (n, n), then x.
        full(checks, n, x_buffer, x_offset, x_inc, a_buffer, a_offset, a_ld);
    }

    // hpr and spr: the packed A takes no leading dimension.
    template <typename Checks, typename Scalar>
    static void check(Checks& checks, Layout, Triangle, size_t n, Scalar, cl_mem x_buffer, size_t x_offset,
        size_t x_inc, cl_mem ap_buffer, size_t ap_offset, cl_command_queue*, cl_event*)
    {
        // The packed kernel integers come after x.
        packed(checks, n, x_buffer, x_offset, x_inc, ap_buffer, ap_offset).kernelInts(PackedTriangle{n});
    }

    // her2 and syr2: y is tested after A and x.
    template <typename Checks, typename Scalar>
    static void check(Checks& checks, Layout, Triangle, size_t n, Scalar, cl_mem x_buffer, size_t x_offset,
        size_t x_inc, cl_mem y_buffer, size_t y_offset, size_t y_inc, cl_mem a_buffer, size_t a_offset, size_t a_ld,
        cl_command_queue*, cl_event*)
    {
        full(checks, n, x_buffer, x_offset, x_inc, a_buffer, a_offset, a_ld).vector(y_buffer, n, y_offset, y_inc, vectorY);
    }

    // hpr2 and spr2.
    template <typename Checks, typename Scalar>
    static void check(Checks& checks, Layout, Triangle, size_t n, Scalar, cl_mem x_buffer, size_t x_offset,
        size_t x_inc, cl_mem y_buffer, size_t y_offset, size_t y_inc, cl_mem ap_buffer, size_t ap_offset,
        cl_command_queue*, cl_event*)
    {
        // y is tested before the packed kernel integers.
        packed(checks, n, x_buffer, x_offset, x_inc, ap_buffer, ap_offset)
            .vector(y_buffer, n, y_offset, y_inc, vectorY)
            .kernelInts(PackedTriangle{n});
    }

private:
    // Layout is not needed, A being square: (n, n) either way.
    template <typename Checks>
    static Checks& full(Checks& checks, size_t n, cl_mem x_buffer, size_t x_offset, size_t x_inc, cl_mem a_buffer,
        size_t a_offset, size_t a_ld)
    {
        return checks.dimensions({n})
            .matrix(a_buffer, n, n, a_offset, a_ld, matrixA)
            .vector(x_buffer, n, x_offset, x_inc, vectorX);
    }

    // The packed triangle by n and offset, then x.
    template <typename Checks>
    static Checks& packed(Checks& checks, size_t n, cl_mem x_buffer, size_t x_offset, size_t x_inc,
        cl_mem ap_buffer, size_t ap_offset)
    {
        return checks.dimensions({n}).packed(ap_buffer, n, ap_offset, matrixA).vector(x_buffer, n, x_offset, x_inc, vectorX);
    }
};


// Example: row-major, m=2, n=6: A as (6, 2), x for 2 elements, y for 6.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSgerNative(JNIEnv* env, jclass, jint layout,
    jlong m, jlong n, jfloat alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer,
    jlong y_offset, jlong y_inc, jobject a_buffer, jlong a_offset, jlong a_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastSger(layout=%d, m=%ld, n=%ld, alpha=%f, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, RankOne, CLBlastSger>>(env,
        layout, m, n, alpha, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, a_buffer, a_offset, a_ld,
        queue, event);
}

// Double twin of Sger.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDgerNative(JNIEnv* env, jclass, jint layout,
    jlong m, jlong n, jdouble alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer,
    jlong y_offset, jlong y_inc, jobject a_buffer, jlong a_offset, jlong a_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDger(layout=%d, m=%ld, n=%ld, alpha=%lf, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, RankOne, CLBlastDger>>(env,
        layout, m, n, alpha, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, a_buffer, a_offset, a_ld,
        queue, event);
}

// Unconjugated complex update, alpha as a float array; same RankOne plan.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCgeruNative(JNIEnv* env, jclass, jint layout,
    jlong m, jlong n, jfloatArray alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer,
    jlong y_offset, jlong y_inc, jobject a_buffer, jlong a_offset, jlong a_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCgeru(layout=%d, m=%ld, n=%ld, alpha=%p, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, RankOne, CLBlastCgeru>>(env,
        layout, m, n, alpha, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, a_buffer, a_offset, a_ld,
        queue, event);
}

// Double-complex twin of Cgeru.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZgeruNative(JNIEnv* env, jclass, jint layout,
    jlong m, jlong n, jdoubleArray alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer,
    jlong y_offset, jlong y_inc, jobject a_buffer, jlong a_offset, jlong a_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZgeru(layout=%d, m=%ld, n=%ld, alpha=%p, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, RankOne, CLBlastZgeru>>(env,
        layout, m, n, alpha, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, a_buffer, a_offset, a_ld,
        queue, event);
}

// Conjugated counterpart of Cgeru under the same checks.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCgercNative(JNIEnv* env, jclass, jint layout,
    jlong m, jlong n, jfloatArray alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer,
    jlong y_offset, jlong y_inc, jobject a_buffer, jlong a_offset, jlong a_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCgerc(layout=%d, m=%ld, n=%ld, alpha=%p, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, RankOne, CLBlastCgerc>>(env,
        layout, m, n, alpha, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, a_buffer, a_offset, a_ld,
        queue, event);
}

// Double-complex twin of Cgerc.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZgercNative(JNIEnv* env, jclass, jint layout,
    jlong m, jlong n, jdoubleArray alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer,
    jlong y_offset, jlong y_inc, jobject a_buffer, jlong a_offset, jlong a_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZgerc(layout=%d, m=%ld, n=%ld, alpha=%p, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, RankOne, CLBlastZgerc>>(env,
        layout, m, n, alpha, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, a_buffer, a_offset, a_ld,
        queue, event);
}

// Real alpha, a jfloat logged with %f, with cl_float2 elements; the check reads neither.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCherNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jfloat alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject a_buffer,
    jlong a_offset, jlong a_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCher(layout=%d, triangle=%d, n=%ld, alpha=%f, x_buffer=%p, x_offset=%ld, x_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, SymmetricRankUpdate, CLBlastCher>>(env,
        layout, triangle, n, alpha, x_buffer, x_offset, x_inc, a_buffer, a_offset, a_ld, queue, event);
}

// Double-complex twin of Cher, alpha a jdouble.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZherNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jdouble alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject a_buffer,
    jlong a_offset, jlong a_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZher(layout=%d, triangle=%d, n=%ld, alpha=%lf, x_buffer=%p, x_offset=%ld, x_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, SymmetricRankUpdate, CLBlastZher>>(env,
        layout, triangle, n, alpha, x_buffer, x_offset, x_inc, a_buffer, a_offset, a_ld, queue, event);
}

// Packed form: 11 arguments after checks select the packed overload. Example: n=3: ap tested
// packed for 3, x for 3, then PackedTriangle{3}.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastChprNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jfloat alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject ap_buffer,
    jlong ap_offset, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastChpr(layout=%d, triangle=%d, n=%ld, alpha=%f, x_buffer=%p, x_offset=%ld, x_inc=%ld, ap_buffer=%p, ap_offset=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, SymmetricRankUpdate, CLBlastChpr>>(env,
        layout, triangle, n, alpha, x_buffer, x_offset, x_inc, ap_buffer, ap_offset, queue, event);
}

// Double-complex twin of Chpr.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZhprNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jdouble alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject ap_buffer,
    jlong ap_offset, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZhpr(layout=%d, triangle=%d, n=%ld, alpha=%lf, x_buffer=%p, x_offset=%ld, x_inc=%ld, ap_buffer=%p, ap_offset=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, SymmetricRankUpdate, CLBlastZhpr>>(env,
        layout, triangle, n, alpha, x_buffer, x_offset, x_inc, ap_buffer, ap_offset, queue, event);
}

// Unlike Cher, alpha is complex here, a float array logged with %p; the 15-argument overload tests
// A, x, then y.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCher2Native(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jfloatArray alpha, jobject x_buffer, jlong x_offset, jlong x_inc,
    jobject y_buffer, jlong y_offset, jlong y_inc, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCher2(layout=%d, triangle=%d, n=%ld, alpha=%p, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, SymmetricRankUpdate, CLBlastCher2>>(env,
        layout, triangle, n, alpha, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, a_buffer, a_offset,
        a_ld, queue, event);
}

// Double-complex twin of Cher2.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZher2Native(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jdoubleArray alpha, jobject x_buffer, jlong x_offset, jlong x_inc,
    jobject y_buffer, jlong y_offset, jlong y_inc, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZher2(layout=%d, triangle=%d, n=%ld, alpha=%p, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, SymmetricRankUpdate, CLBlastZher2>>(env,
        layout, triangle, n, alpha, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, a_buffer, a_offset,
        a_ld, queue, event);
}

// Packed rank-2: the 14-argument overload tests ap, x, y, then PackedTriangle{n}.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastChpr2Native(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jfloatArray alpha, jobject x_buffer, jlong x_offset, jlong x_inc,
    jobject y_buffer, jlong y_offset, jlong y_inc, jobject ap_buffer, jlong ap_offset, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastChpr2(layout=%d, triangle=%d, n=%ld, alpha=%p, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, ap_buffer=%p, ap_offset=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, SymmetricRankUpdate, CLBlastChpr2>>(env,
        layout, triangle, n, alpha, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, ap_buffer,
        ap_offset, queue, event);
}

// Double-complex twin of Chpr2.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZhpr2Native(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jdoubleArray alpha, jobject x_buffer, jlong x_offset, jlong x_inc,
    jobject y_buffer, jlong y_offset, jlong y_inc, jobject ap_buffer, jlong ap_offset, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastZhpr2(layout=%d, triangle=%d, n=%ld, alpha=%p, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, ap_buffer=%p, ap_offset=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, SymmetricRankUpdate, CLBlastZhpr2>>(env,
        layout, triangle, n, alpha, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, ap_buffer,
        ap_offset, queue, event);
}

// Real symmetric twin of Cher under the same overload. Example: n=7: A as (7, 7), then x for 7.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSsyrNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jfloat alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject a_buffer,
    jlong a_offset, jlong a_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastSsyr(layout=%d, triangle=%d, n=%ld, alpha=%f, x_buffer=%p, x_offset=%ld, x_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, SymmetricRankUpdate, CLBlastSsyr>>(env,
        layout, triangle, n, alpha, x_buffer, x_offset, x_inc, a_buffer, a_offset, a_ld, queue, event);
}

// Double twin of Ssyr.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDsyrNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jdouble alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject a_buffer,
    jlong a_offset, jlong a_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDsyr(layout=%d, triangle=%d, n=%ld, alpha=%lf, x_buffer=%p, x_offset=%ld, x_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, SymmetricRankUpdate, CLBlastDsyr>>(env,
        layout, triangle, n, alpha, x_buffer, x_offset, x_inc, a_buffer, a_offset, a_ld, queue, event);
}

// Real packed twin of Chpr.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSsprNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jfloat alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject ap_buffer,
    jlong ap_offset, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastSspr(layout=%d, triangle=%d, n=%ld, alpha=%f, x_buffer=%p, x_offset=%ld, x_inc=%ld, ap_buffer=%p, ap_offset=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, SymmetricRankUpdate, CLBlastSspr>>(env,
        layout, triangle, n, alpha, x_buffer, x_offset, x_inc, ap_buffer, ap_offset, queue, event);
}

// Double twin of Sspr.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDsprNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jdouble alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject ap_buffer,
    jlong ap_offset, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDspr(layout=%d, triangle=%d, n=%ld, alpha=%lf, x_buffer=%p, x_offset=%ld, x_inc=%ld, ap_buffer=%p, ap_offset=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, SymmetricRankUpdate, CLBlastDspr>>(env,
        layout, triangle, n, alpha, x_buffer, x_offset, x_inc, ap_buffer, ap_offset, queue, event);
}

// Real twin of Cher2, alpha a plain float.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSsyr2Native(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jfloat alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer,
    jlong y_offset, jlong y_inc, jobject a_buffer, jlong a_offset, jlong a_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastSsyr2(layout=%d, triangle=%d, n=%ld, alpha=%f, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, SymmetricRankUpdate, CLBlastSsyr2>>(env,
        layout, triangle, n, alpha, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, a_buffer, a_offset,
        a_ld, queue, event);
}

// Double twin of Ssyr2.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDsyr2Native(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jdouble alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer,
    jlong y_offset, jlong y_inc, jobject a_buffer, jlong a_offset, jlong a_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDsyr2(layout=%d, triangle=%d, n=%ld, alpha=%lf, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, a_buffer=%p, a_offset=%ld, a_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, SymmetricRankUpdate, CLBlastDsyr2>>(env,
        layout, triangle, n, alpha, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, a_buffer, a_offset,
        a_ld, queue, event);
}

// Real twin of Chpr2.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSspr2Native(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jfloat alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer,
    jlong y_offset, jlong y_inc, jobject ap_buffer, jlong ap_offset, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastSspr2(layout=%d, triangle=%d, n=%ld, alpha=%f, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, ap_buffer=%p, ap_offset=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, SymmetricRankUpdate, CLBlastSspr2>>(env,
        layout, triangle, n, alpha, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, ap_buffer,
        ap_offset, queue, event);
}

// Double twin of Sspr2.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDspr2Native(JNIEnv* env, jclass, jint layout,
    jint triangle, jlong n, jdouble alpha, jobject x_buffer, jlong x_offset, jlong x_inc, jobject y_buffer,
    jlong y_offset, jlong y_inc, jobject ap_buffer, jlong ap_offset, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDspr2(layout=%d, triangle=%d, n=%ld, alpha=%lf, x_buffer=%p, x_offset=%ld, x_inc=%ld, y_buffer=%p, y_offset=%ld, y_inc=%ld, ap_buffer=%p, ap_offset=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, SymmetricRankUpdate, CLBlastDspr2>>(env,
        layout, triangle, n, alpha, x_buffer, x_offset, x_inc, y_buffer, y_offset, y_inc, ap_buffer,
        ap_offset, queue, event);
}


// Rank-k and rank-2k updates

// A (and B) of n×k or k×n by layout and transpose, C of n×n; the temporaries after all tests.
template <typename Element>
struct RankK
{
    // The plan ends in the rank-update temporaries.
    static constexpr bool allocatesTemporaries = true;

    // Alpha and Beta are separate template parameters because herk passes real scalars with
    // complex elements; Element, not the scalars, types the temporaries.
    template <typename Checks, typename Alpha, typename Beta>
    static void check(Checks& checks, Layout layout, Triangle, Transpose a_transpose, size_t n, size_t k, Alpha,
        cl_mem a_buffer, size_t a_offset, size_t a_ld, Beta, cl_mem c_buffer, size_t c_offset, size_t c_ld,
        cl_command_queue*, cl_event*)
    {
        const bool aRotated = rotated(layout, a_transpose);
        // Example: column-major, no transpose, n=6, k=2: A as (6, 2), C as (6, 6); row-major gives
        // A as (2, 6).
        checks.dimensions({n, k})
            .matrix(a_buffer, aRotated ? k : n, aRotated ? n : k, a_offset, a_ld, matrixA)
            .matrix(c_buffer, n, n, c_offset, c_ld, matrixC)
            .temporaries(RankUpdateTemporary<Element>{n, k});
    }
};

// Same Element parameter as RankK, for the same reason.
template <typename Element>
struct RankTwoK
{
    static constexpr bool allocatesTemporaries = true;

    // Separate Alpha and Beta let her2k pass a complex alpha with a real beta.
    template <typename Checks, typename Alpha, typename Beta>
    static void check(Checks& checks, Layout layout, Triangle, Transpose ab_transpose, size_t n, size_t k,
        Alpha, cl_mem a_buffer, size_t a_offset, size_t a_ld, cl_mem b_buffer, size_t b_offset, size_t b_ld, Beta,
        cl_mem c_buffer, size_t c_offset, size_t c_ld, cl_command_queue*, cl_event*)
    {
        // One transpose serves A and B, so both are tested with the same extents.
        const bool abRotated = rotated(layout, ab_transpose);
        // Example: row-major, transposed, n=4, k=9: A and B as (4, 9), C as (4, 4).
        checks.dimensions({n, k})
            .matrix(a_buffer, abRotated ? k : n, abRotated ? n : k, a_offset, a_ld, matrixA)
            .matrix(b_buffer, abRotated ? k : n, abRotated ? n : k, b_offset, b_ld, matrixB)
            .matrix(c_buffer, n, n, c_offset, c_ld, matrixC)
            .temporaries(RankUpdateTemporary<Element>{n, k});
    }
};

// Example: row-major, no transpose, n=5, k=3: A as (3, 5), C as (5, 5), then the temporaries for
// n=5, k=3.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSsyrkNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jlong n, jlong k, jfloat alpha, jobject a_buffer, jlong a_offset,
    jlong a_ld, jfloat beta, jobject c_buffer, jlong c_offset, jlong c_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastSsyrk(layout=%d, triangle=%d, a_transpose=%d, n=%ld, k=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, beta=%f, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, RankK<float>, CLBlastSsyrk>>(env,
        layout, triangle, a_transpose, n, k, alpha, a_buffer, a_offset, a_ld, beta, c_buffer, c_offset, c_ld,
        queue, event);
}

// Double twin of Ssyrk.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDsyrkNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jlong n, jlong k, jdouble alpha, jobject a_buffer, jlong a_offset,
    jlong a_ld, jdouble beta, jobject c_buffer, jlong c_offset, jlong c_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDsyrk(layout=%d, triangle=%d, a_transpose=%d, n=%ld, k=%ld, alpha=%lf, a_buffer=%p, a_offset=%ld, a_ld=%ld, beta=%lf, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, RankK<double>, CLBlastDsyrk>>(env,
        layout, triangle, a_transpose, n, k, alpha, a_buffer, a_offset, a_ld, beta, c_buffer, c_offset, c_ld,
        queue, event);
}

// Complex symmetric rank-k, alpha and beta as float arrays.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCsyrkNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jlong n, jlong k, jfloatArray alpha, jobject a_buffer, jlong a_offset,
    jlong a_ld, jfloatArray beta, jobject c_buffer, jlong c_offset, jlong c_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCsyrk(layout=%d, triangle=%d, a_transpose=%d, n=%ld, k=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, beta=%p, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, RankK<cl_float2>, CLBlastCsyrk>>(env,
        layout, triangle, a_transpose, n, k, alpha, a_buffer, a_offset, a_ld, beta, c_buffer, c_offset, c_ld,
        queue, event);
}

// Double-complex twin of Csyrk.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZsyrkNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jlong n, jlong k, jdoubleArray alpha, jobject a_buffer, jlong a_offset,
    jlong a_ld, jdoubleArray beta, jobject c_buffer, jlong c_offset, jlong c_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZsyrk(layout=%d, triangle=%d, a_transpose=%d, n=%ld, k=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, beta=%p, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, RankK<cl_double2>, CLBlastZsyrk>>(env,
        layout, triangle, a_transpose, n, k, alpha, a_buffer, a_offset, a_ld, beta, c_buffer, c_offset, c_ld,
        queue, event);
}

// Real alpha and beta as jfloat with cl_float2 elements; RankK<cl_float2> keeps the complex
// element for the temporaries.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCherkNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jlong n, jlong k, jfloat alpha, jobject a_buffer, jlong a_offset,
    jlong a_ld, jfloat beta, jobject c_buffer, jlong c_offset, jlong c_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCherk(layout=%d, triangle=%d, a_transpose=%d, n=%ld, k=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, beta=%f, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, RankK<cl_float2>, CLBlastCherk>>(env,
        layout, triangle, a_transpose, n, k, alpha, a_buffer, a_offset, a_ld, beta, c_buffer, c_offset, c_ld,
        queue, event);
}

// Double-complex twin of Cherk, scalars as jdouble.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZherkNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint a_transpose, jlong n, jlong k, jdouble alpha, jobject a_buffer, jlong a_offset,
    jlong a_ld, jdouble beta, jobject c_buffer, jlong c_offset, jlong c_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZherk(layout=%d, triangle=%d, a_transpose=%d, n=%ld, k=%ld, alpha=%lf, a_buffer=%p, a_offset=%ld, a_ld=%ld, beta=%lf, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, RankK<cl_double2>, CLBlastZherk>>(env,
        layout, triangle, a_transpose, n, k, alpha, a_buffer, a_offset, a_ld, beta, c_buffer, c_offset, c_ld,
        queue, event);
}

// Example: column-major, no transpose, n=3, k=10: A and B as (3, 10), C as (3, 3).
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSsyr2kNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint ab_transpose, jlong n, jlong k, jfloat alpha, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jfloat beta, jobject c_buffer, jlong c_offset,
    jlong c_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastSsyr2k(layout=%d, triangle=%d, ab_transpose=%d, n=%ld, k=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%f, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, RankTwoK<float>, CLBlastSsyr2k>>(env,
        layout, triangle, ab_transpose, n, k, alpha, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld, beta,
        c_buffer, c_offset, c_ld, queue, event);
}

// Double twin of Ssyr2k.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDsyr2kNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint ab_transpose, jlong n, jlong k, jdouble alpha, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jdouble beta, jobject c_buffer, jlong c_offset,
    jlong c_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDsyr2k(layout=%d, triangle=%d, ab_transpose=%d, n=%ld, k=%ld, alpha=%lf, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%lf, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, RankTwoK<double>, CLBlastDsyr2k>>(env,
        layout, triangle, ab_transpose, n, k, alpha, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld, beta,
        c_buffer, c_offset, c_ld, queue, event);
}

// Complex symmetric rank-2k, both scalars as float arrays.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCsyr2kNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint ab_transpose, jlong n, jlong k, jfloatArray alpha, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jfloatArray beta, jobject c_buffer,
    jlong c_offset, jlong c_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCsyr2k(layout=%d, triangle=%d, ab_transpose=%d, n=%ld, k=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%p, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, RankTwoK<cl_float2>, CLBlastCsyr2k>>(env,
        layout, triangle, ab_transpose, n, k, alpha, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld, beta,
        c_buffer, c_offset, c_ld, queue, event);
}

// Double-complex twin of Csyr2k.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZsyr2kNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint ab_transpose, jlong n, jlong k, jdoubleArray alpha, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jdoubleArray beta, jobject c_buffer,
    jlong c_offset, jlong c_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZsyr2k(layout=%d, triangle=%d, ab_transpose=%d, n=%ld, k=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%p, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, RankTwoK<cl_double2>, CLBlastZsyr2k>>(env,
        layout, triangle, ab_transpose, n, k, alpha, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld, beta,
        c_buffer, c_offset, c_ld, queue, event);
}

// Complex alpha as a float array but real beta as a jfloat, logged with %p and %f; RankTwoK's
// separate Alpha and Beta accept the mix.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCher2kNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint ab_transpose, jlong n, jlong k, jfloatArray alpha, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jfloat beta, jobject c_buffer, jlong c_offset,
    jlong c_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastCher2k(layout=%d, triangle=%d, ab_transpose=%d, n=%ld, k=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%f, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, RankTwoK<cl_float2>, CLBlastCher2k>>(env,
        layout, triangle, ab_transpose, n, k, alpha, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld, beta,
        c_buffer, c_offset, c_ld, queue, event);
}

// Double-complex twin of Cher2k, beta a jdouble.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZher2kNative(JNIEnv* env, jclass, jint layout,
    jint triangle, jint ab_transpose, jlong n, jlong k, jdoubleArray alpha, jobject a_buffer, jlong a_offset,
    jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jdouble beta, jobject c_buffer, jlong c_offset,
    jlong c_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZher2k(layout=%d, triangle=%d, ab_transpose=%d, n=%ld, k=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, beta=%lf, c_buffer=%p, c_offset=%ld, c_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, RankTwoK<cl_double2>, CLBlastZher2k>>(env,
        layout, triangle, ab_transpose, n, k, alpha, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld, beta,
        c_buffer, c_offset, c_ld, queue, event);
}


// Triangular matrix-matrix multiplies and solves

// A is k×k with k = m for the left side, n otherwise; B is m×n. Both routines first copy B's tested
// span into a buffer of their own.
template <typename Checks>
Checks& triangularMatrixMatrix(Checks& checks, Layout layout, Side side, size_t m, size_t n, cl_mem a_buffer,
    size_t a_offset, size_t a_ld, cl_mem b_buffer, size_t b_offset, size_t b_ld)
{
    // Example: side right, m=4, n=7 gives k=7, so A is tested as (7, 7).
    const size_t k = side == CLBlastSideLeft ? m : n;
    const bool rowMajor = layout == CLBlastLayoutRowMajor;
    // Example: column-major, m=4, n=7: B is (4, 7); row-major, (7, 4).
    const Span bOne = rowMajor ? n : m;
    const Span bTwo = rowMajor ? m : n;
    checks.dimensions({m, n})
        .matrix(a_buffer, k, k, a_offset, a_ld, matrixA)
        .matrix(b_buffer, bOne, bTwo, b_offset, b_ld, matrixB);
    // B's span is copied only after both matrices pass, with the same extents, offset and ld as
    // B's test.
    checks.copyOf(b_buffer, matrixSpan(bOne, bTwo, b_offset, b_ld));
    // Returned for chaining, so each caller adds its allocation and work after the copy.
    return checks;
}

// trmm turns A into a full k×k matrix of its own (work) and runs gemm on it, the copy of B and B.
struct TriangularMatrixMatrix
{
    // The plan ends in gemm's temporaries.
    static constexpr bool allocatesTemporaries = true;

    // The triangle, diagonal and alpha are unread; a_transpose goes only to the gemm temporaries.
    template <typename Checks, typename Scalar>
    static void check(Checks& checks, Layout layout, Side side, Triangle, Transpose a_transpose, Diagonal, size_t m,
        size_t n, Scalar, cl_mem a_buffer, size_t a_offset, size_t a_ld, cl_mem b_buffer, size_t b_offset,
        size_t b_ld, cl_command_queue*, cl_event*)
    {
        // Example: side left, m=6, n=2: k=6 and an allocation of 36.
        const size_t k = side == CLBlastSideLeft ? m : n;
        // B's offset and ld appear twice because gemm's second input is the copy of B and its
        // output is B itself.
        triangularMatrixMatrix(checks, layout, side, m, n, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld)
            .allocation(Span(k) * k)
            .work()
            .temporaries(gemmWithSquareA<Scalar>(layout, side, a_transpose, m, n, b_offset, b_ld, b_offset, b_ld));
    }
};

// trsm inverts A's diagonal blocks into a buffer of its own and fills its copy of B (work) before its
// gemms.
struct TriangularSolveMatrix
{
    // The plan ends in the solve's gemm temporaries.
    static constexpr bool allocatesTemporaries = true;

    // Unlike trmm's plan, the triangle is named here and reaches the gemm temporaries with the
    // transpose.
    template <typename Checks, typename Scalar>
    static void check(Checks& checks, Layout layout, Side side, Triangle triangle, Transpose a_transpose, Diagonal,
        size_t m, size_t n, Scalar, cl_mem a_buffer, size_t a_offset, size_t a_ld, cl_mem b_buffer, size_t b_offset,
        size_t b_ld, cl_command_queue*, cl_event*)
    {
        const size_t k = side == CLBlastSideLeft ? m : n;
        // A compile-time constant of TriangularSolveGemms for this Scalar, so element types may
        // differ in block size.
        constexpr size_t block = TriangularSolveGemms<Scalar>::block;
        // The allocation is k rounded by ceiled against block, times block; the kernel integers
        // from a_ld come before the work.
        triangularMatrixMatrix(checks, layout, side, m, n, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld)
            .allocation(Span(ceiled(k, block)) * block)
            .kernelInts(DiagonalBlockStride{a_ld})
            .work()
            .temporaries(TriangularSolveGemms<Scalar>(layout, side, triangle, a_transpose, m, n, a_offset, a_ld,
                                                      b_offset, b_ld));
    }
};

// Example: column-major, side left, m=3, n=5: k=3, A as (3, 3), B as (3, 5), the copy of B's span,
// an allocation of 9.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastStrmmNative(JNIEnv* env, jclass, jint layout,
    jint side, jint triangle, jint a_transpose, jint diagonal, jlong m, jlong n, jfloat alpha,
    jobject a_buffer, jlong a_offset, jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastStrmm(layout=%d, side=%d, triangle=%d, a_transpose=%d, diagonal=%d, m=%ld, n=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, TriangularMatrixMatrix, CLBlastStrmm>>(env,
        layout, side, triangle, a_transpose, diagonal, m, n, alpha, a_buffer, a_offset, a_ld, b_buffer,
        b_offset, b_ld, queue, event);
}

// Double twin of Strmm.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDtrmmNative(JNIEnv* env, jclass, jint layout,
    jint side, jint triangle, jint a_transpose, jint diagonal, jlong m, jlong n, jdouble alpha,
    jobject a_buffer, jlong a_offset, jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastDtrmm(layout=%d, side=%d, triangle=%d, a_transpose=%d, diagonal=%d, m=%ld, n=%ld, alpha=%lf, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, TriangularMatrixMatrix, CLBlastDtrmm>>(env,
        layout, side, triangle, a_transpose, diagonal, m, n, alpha, a_buffer, a_offset, a_ld, b_buffer,
        b_offset, b_ld, queue, event);
}

// Complex trmm, alpha as a float array.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCtrmmNative(JNIEnv* env, jclass, jint layout,
    jint side, jint triangle, jint a_transpose, jint diagonal, jlong m, jlong n, jfloatArray alpha,
    jobject a_buffer, jlong a_offset, jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastCtrmm(layout=%d, side=%d, triangle=%d, a_transpose=%d, diagonal=%d, m=%ld, n=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, TriangularMatrixMatrix, CLBlastCtrmm>>(env,
        layout, side, triangle, a_transpose, diagonal, m, n, alpha, a_buffer, a_offset, a_ld, b_buffer,
        b_offset, b_ld, queue, event);
}

// Double-complex twin of Ctrmm.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZtrmmNative(JNIEnv* env, jclass, jint layout,
    jint side, jint triangle, jint a_transpose, jint diagonal, jlong m, jlong n, jdoubleArray alpha,
    jobject a_buffer, jlong a_offset, jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastZtrmm(layout=%d, side=%d, triangle=%d, a_transpose=%d, diagonal=%d, m=%ld, n=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, TriangularMatrixMatrix, CLBlastZtrmm>>(env,
        layout, side, triangle, a_transpose, diagonal, m, n, alpha, a_buffer, a_offset, a_ld, b_buffer,
        b_offset, b_ld, queue, event);
}

// Example: row-major, side right, m=8, n=2: k=2, A as (2, 2), B as (2, 8), the copy of B's span,
// then the block allocation.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastStrsmNative(JNIEnv* env, jclass, jint layout,
    jint side, jint triangle, jint a_transpose, jint diagonal, jlong m, jlong n, jfloat alpha,
    jobject a_buffer, jlong a_offset, jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastStrsm(layout=%d, side=%d, triangle=%d, a_transpose=%d, diagonal=%d, m=%ld, n=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, TriangularSolveMatrix, CLBlastStrsm>>(env,
        layout, side, triangle, a_transpose, diagonal, m, n, alpha, a_buffer, a_offset, a_ld, b_buffer,
        b_offset, b_ld, queue, event);
}

// Double twin of Strsm.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDtrsmNative(JNIEnv* env, jclass, jint layout,
    jint side, jint triangle, jint a_transpose, jint diagonal, jlong m, jlong n, jdouble alpha,
    jobject a_buffer, jlong a_offset, jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastDtrsm(layout=%d, side=%d, triangle=%d, a_transpose=%d, diagonal=%d, m=%ld, n=%ld, alpha=%lf, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, TriangularSolveMatrix, CLBlastDtrsm>>(env,
        layout, side, triangle, a_transpose, diagonal, m, n, alpha, a_buffer, a_offset, a_ld, b_buffer,
        b_offset, b_ld, queue, event);
}

// Complex trsm, alpha as a float array.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastCtrsmNative(JNIEnv* env, jclass, jint layout,
    jint side, jint triangle, jint a_transpose, jint diagonal, jlong m, jlong n, jfloatArray alpha,
    jobject a_buffer, jlong a_offset, jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastCtrsm(layout=%d, side=%d, triangle=%d, a_transpose=%d, diagonal=%d, m=%ld, n=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, TriangularSolveMatrix, CLBlastCtrsm>>(env,
        layout, side, triangle, a_transpose, diagonal, m, n, alpha, a_buffer, a_offset, a_ld, b_buffer,
        b_offset, b_ld, queue, event);
}

// Double-complex twin of Ctrsm.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZtrsmNative(JNIEnv* env, jclass, jint layout,
    jint side, jint triangle, jint a_transpose, jint diagonal, jlong m, jlong n, jdoubleArray alpha,
    jobject a_buffer, jlong a_offset, jlong a_ld, jobject b_buffer, jlong b_offset, jlong b_ld, jobject queue,
    jobject event)
{
    static constexpr char format[] = "Executing CLBlastZtrsm(layout=%d, side=%d, triangle=%d, a_transpose=%d, diagonal=%d, m=%ld, n=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, TriangularSolveMatrix, CLBlastZtrsm>>(env,
        layout, side, triangle, a_transpose, diagonal, m, n, alpha, a_buffer, a_offset, a_ld, b_buffer,
        b_offset, b_ld, queue, event);
}


// Scaled matrix copy

// A is m×n by layout; B holds A, transposed when asked.
struct MatrixCopy
{
    // The unnamed Scalar is alpha, which the check does not read.
    template <typename Checks, typename Scalar>
    static void check(Checks& checks, Layout layout, Transpose a_transpose, size_t m, size_t n, Scalar,
        cl_mem a_buffer, size_t a_offset, size_t a_ld, cl_mem b_buffer, size_t b_offset, size_t b_ld,
        cl_command_queue*, cl_event*)
    {
        const bool rowMajor = layout == CLBlastLayoutRowMajor;
        // A's extents by layout: column-major (m, n), row-major (n, m).
        const size_t aOne = rowMajor ? n : m;
        const size_t aTwo = rowMajor ? m : n;
        // Conjugate counts as transposed, as elsewhere.
        const bool transposed = a_transpose != CLBlastTransposeNo;
        // Example: column-major, m=3, n=5: A as (3, 5); B as (3, 5) untransposed, (5, 3)
        // transposed.
        checks.dimensions({m, n})
            .matrix(a_buffer, aOne, aTwo, a_offset, a_ld, matrixA)
            .matrix(b_buffer, transposed ? aTwo : aOne, transposed ? aOne : aTwo, b_offset, b_ld, matrixB);
    }
};

// Example: row-major, no transpose, m=2, n=4: A and B both as (4, 2).
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastSomatcopyNative(JNIEnv* env, jclass, jint layout,
    jint a_transpose, jlong m, jlong n, jfloat alpha, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject b_buffer, jlong b_offset, jlong b_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastSomatcopy(layout=%d, a_transpose=%d, m=%ld, n=%ld, alpha=%f, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<float, MatrixCopy, CLBlastSomatcopy>>(env,
        layout, a_transpose, m, n, alpha, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld, queue, event);
}

// Double twin of Somatcopy.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastDomatcopyNative(JNIEnv* env, jclass, jint layout,
    jint a_transpose, jlong m, jlong n, jdouble alpha, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject b_buffer, jlong b_offset, jlong b_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastDomatcopy(layout=%d, a_transpose=%d, m=%ld, n=%ld, alpha=%lf, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<double, MatrixCopy, CLBlastDomatcopy>>(env,
        layout, a_transpose, m, n, alpha, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld, queue, event);
}

// Complex copy with a complex factor given as a float array.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastComatcopyNative(JNIEnv* env, jclass, jint layout,
    jint a_transpose, jlong m, jlong n, jfloatArray alpha, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject b_buffer, jlong b_offset, jlong b_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastComatcopy(layout=%d, a_transpose=%d, m=%ld, n=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_float2, MatrixCopy, CLBlastComatcopy>>(env,
        layout, a_transpose, m, n, alpha, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld, queue, event);
}

// Double-complex twin of Comatcopy.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastZomatcopyNative(JNIEnv* env, jclass, jint layout,
    jint a_transpose, jlong m, jlong n, jdoubleArray alpha, jobject a_buffer, jlong a_offset, jlong a_ld,
    jobject b_buffer, jlong b_offset, jlong b_ld, jobject queue, jobject event)
{
    static constexpr char format[] = "Executing CLBlastZomatcopy(layout=%d, a_transpose=%d, m=%ld, n=%ld, alpha=%p, a_buffer=%p, a_offset=%ld, a_ld=%ld, b_buffer=%p, b_offset=%ld, b_ld=%ld, queue=%p, event=%p)\n";
    return callRoutine<format, checked<cl_double2, MatrixCopy, CLBlastZomatcopy>>(env,
        layout, a_transpose, m, n, alpha, a_buffer, a_offset, a_ld, b_buffer, b_offset, b_ld, queue, event);
}


// Kernel cache

JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastClearCacheNative(JNIEnv* env, jclass)
{
    // No arguments, so only the function name is logged.
    static constexpr char format[] = "Executing CLBlastClearCache()\n";
    // env alone reaches callRoutine, as CLBlastClearCache takes no parameters.
    return callRoutine<format, CLBlastClearCache>(env);
}

// device is a Java object logged with %p; no check plan precedes the call.
JNIEXPORT jint JNICALL Java_org_zelk_blast_CLBlast_CLBlastFillCacheNative(JNIEnv* env, jclass, jobject device)
{
    static constexpr char format[] = "Executing CLBlastFillCache(device=%p)\n";
    return callRoutine<format, CLBlastFillCache>(env,
        device);
}
