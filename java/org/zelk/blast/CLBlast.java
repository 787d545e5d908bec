package org.zelk.blast;

import org.zelk.cl_command_queue;
import org.zelk.cl_device_id;
import org.zelk.cl_event;
import org.zelk.cl_mem;

/**
 * The CLBlast routines, one native method per CLBlast C function: {@code CLBlastSgemmNative} calls
 * {@code CLBlastSgemm}. Parameters keep CLBlast's names and order; enumerations are CLBlast's own
 * values, sizes, offsets, leading dimensions and increments count elements, and a complex scalar is
 * an array whose elements 0 and 1 hold its real and imaginary parts. Every method returns CLBlast's
 * status code, or {@link #BINDING_FAILURE_STATUS} with an exception thrown when a reference argument
 * is null or a complex scalar array is shorter than two elements. The work is enqueued, not awaited:
 * the event, when one is given, receives the event of the enqueued work.
 */
public final class CLBlast
{
    /** Returned instead of a CLBlast status when the arguments could not be handed over. */
    public static final int BINDING_FAILURE_STATUS = -32786;

    /** The library's base name on this platform, as {@link System#loadLibrary} takes it. */
    public static final String LIBRARY_NAME =
        libraryName(System.getProperty("os.name"), System.getProperty("os.arch"));

    static
    {
        System.loadLibrary(LIBRARY_NAME);
    }

    private CLBlast()
    {
    }

    // The deliverable for the platform that the os.name and os.arch properties name.
    static String libraryName(String osName, String osArch)
    {
        String os = osName.toLowerCase(java.util.Locale.ROOT);
        String platform = os.startsWith("windows") ? "windows" : os.startsWith("mac") ? "apple" : "linux";
        String machine = osArch.equals("amd64") || osArch.equals("x86_64") ? "x86_64" : osArch;
        return "Quarvelin_0_10_0-" + platform + "-" + machine;
    }

    /**
     * Sets the level of the library's log on standard output: 0 or less silences it, 1 (the default)
     * reports failures, 5 adds one line per routine call.
     */
    public static native void setLogLevelNative(int logLevel);

    // Matrix-matrix multiplies: gemm, symm, hemm
    public static native int CLBlastSgemmNative(int layout, int a_transpose, int b_transpose, long m, long n,
        long k, float alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset,
        long b_ld, float beta, cl_mem c_buffer, long c_offset, long c_ld, cl_command_queue queue,
        cl_event event);
    public static native int CLBlastDgemmNative(int layout, int a_transpose, int b_transpose, long m, long n,
        long k, double alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset,
        long b_ld, double beta, cl_mem c_buffer, long c_offset, long c_ld, cl_command_queue queue,
        cl_event event);
    public static native int CLBlastCgemmNative(int layout, int a_transpose, int b_transpose, long m, long n,
        long k, float[] alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset,
        long b_ld, float[] beta, cl_mem c_buffer, long c_offset, long c_ld, cl_command_queue queue,
        cl_event event);
    public static native int CLBlastZgemmNative(int layout, int a_transpose, int b_transpose, long m, long n,
        long k, double[] alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset,
        long b_ld, double[] beta, cl_mem c_buffer, long c_offset, long c_ld, cl_command_queue queue,
        cl_event event);
    public static native int CLBlastSsymmNative(int layout, int side, int triangle, long m, long n,
        float alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset, long b_ld,
        float beta, cl_mem c_buffer, long c_offset, long c_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastDsymmNative(int layout, int side, int triangle, long m, long n,
        double alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset, long b_ld,
        double beta, cl_mem c_buffer, long c_offset, long c_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastCsymmNative(int layout, int side, int triangle, long m, long n,
        float[] alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset, long b_ld,
        float[] beta, cl_mem c_buffer, long c_offset, long c_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastZsymmNative(int layout, int side, int triangle, long m, long n,
        double[] alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset, long b_ld,
        double[] beta, cl_mem c_buffer, long c_offset, long c_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastChemmNative(int layout, int side, int triangle, long m, long n,
        float[] alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset, long b_ld,
        float[] beta, cl_mem c_buffer, long c_offset, long c_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastZhemmNative(int layout, int side, int triangle, long m, long n,
        double[] alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset, long b_ld,
        double[] beta, cl_mem c_buffer, long c_offset, long c_ld, cl_command_queue queue, cl_event event);

    // Plane rotations: rotg, rotmg, rot, rotm
    public static native int CLBlastSrotgNative(cl_mem sa_buffer, long sa_offset, cl_mem sb_buffer,
        long sb_offset, cl_mem sc_buffer, long sc_offset, cl_mem ss_buffer, long ss_offset,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastDrotgNative(cl_mem sa_buffer, long sa_offset, cl_mem sb_buffer,
        long sb_offset, cl_mem sc_buffer, long sc_offset, cl_mem ss_buffer, long ss_offset,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastSrotmgNative(cl_mem sd1_buffer, long sd1_offset, cl_mem sd2_buffer,
        long sd2_offset, cl_mem sx1_buffer, long sx1_offset, cl_mem sy1_buffer, long sy1_offset,
        cl_mem sparam_buffer, long sparam_offset, cl_command_queue queue, cl_event event);
    public static native int CLBlastDrotmgNative(cl_mem sd1_buffer, long sd1_offset, cl_mem sd2_buffer,
        long sd2_offset, cl_mem sx1_buffer, long sx1_offset, cl_mem sy1_buffer, long sy1_offset,
        cl_mem sparam_buffer, long sparam_offset, cl_command_queue queue, cl_event event);
    public static native int CLBlastSrotNative(long n, cl_mem x_buffer, long x_offset, long x_inc,
        cl_mem y_buffer, long y_offset, long y_inc, float cos, float sin, cl_command_queue queue,
        cl_event event);
    public static native int CLBlastDrotNative(long n, cl_mem x_buffer, long x_offset, long x_inc,
        cl_mem y_buffer, long y_offset, long y_inc, double cos, double sin, cl_command_queue queue,
        cl_event event);
    public static native int CLBlastSrotmNative(long n, cl_mem x_buffer, long x_offset, long x_inc,
        cl_mem y_buffer, long y_offset, long y_inc, cl_mem sparam_buffer, long sparam_offset,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastDrotmNative(long n, cl_mem x_buffer, long x_offset, long x_inc,
        cl_mem y_buffer, long y_offset, long y_inc, cl_mem sparam_buffer, long sparam_offset,
        cl_command_queue queue, cl_event event);

    // Vector swap, scale, copy and axpy
    public static native int CLBlastSswapNative(long n, cl_mem x_buffer, long x_offset, long x_inc,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastDswapNative(long n, cl_mem x_buffer, long x_offset, long x_inc,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastCswapNative(long n, cl_mem x_buffer, long x_offset, long x_inc,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastZswapNative(long n, cl_mem x_buffer, long x_offset, long x_inc,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastSscalNative(long n, float alpha, cl_mem x_buffer, long x_offset,
        long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastDscalNative(long n, double alpha, cl_mem x_buffer, long x_offset,
        long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastCscalNative(long n, float[] alpha, cl_mem x_buffer, long x_offset,
        long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastZscalNative(long n, double[] alpha, cl_mem x_buffer, long x_offset,
        long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastScopyNative(long n, cl_mem x_buffer, long x_offset, long x_inc,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastDcopyNative(long n, cl_mem x_buffer, long x_offset, long x_inc,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastCcopyNative(long n, cl_mem x_buffer, long x_offset, long x_inc,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastZcopyNative(long n, cl_mem x_buffer, long x_offset, long x_inc,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastSaxpyNative(long n, float alpha, cl_mem x_buffer, long x_offset,
        long x_inc, cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastDaxpyNative(long n, double alpha, cl_mem x_buffer, long x_offset,
        long x_inc, cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastCaxpyNative(long n, float[] alpha, cl_mem x_buffer, long x_offset,
        long x_inc, cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastZaxpyNative(long n, double[] alpha, cl_mem x_buffer, long x_offset,
        long x_inc, cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);

    // Dot products
    public static native int CLBlastSdotNative(long n, cl_mem dot_buffer, long dot_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue,
        cl_event event);
    public static native int CLBlastDdotNative(long n, cl_mem dot_buffer, long dot_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue,
        cl_event event);
    public static native int CLBlastCdotuNative(long n, cl_mem dot_buffer, long dot_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue,
        cl_event event);
    public static native int CLBlastZdotuNative(long n, cl_mem dot_buffer, long dot_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue,
        cl_event event);
    public static native int CLBlastCdotcNative(long n, cl_mem dot_buffer, long dot_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue,
        cl_event event);
    public static native int CLBlastZdotcNative(long n, cl_mem dot_buffer, long dot_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue,
        cl_event event);

    // Norms, sums and index searches
    public static native int CLBlastSnrm2Native(long n, cl_mem nrm2_buffer, long nrm2_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastDnrm2Native(long n, cl_mem nrm2_buffer, long nrm2_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastScnrm2Native(long n, cl_mem nrm2_buffer, long nrm2_offset,
        cl_mem x_buffer, long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastDznrm2Native(long n, cl_mem nrm2_buffer, long nrm2_offset,
        cl_mem x_buffer, long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastSasumNative(long n, cl_mem asum_buffer, long asum_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastDasumNative(long n, cl_mem asum_buffer, long asum_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastScasumNative(long n, cl_mem asum_buffer, long asum_offset,
        cl_mem x_buffer, long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastDzasumNative(long n, cl_mem asum_buffer, long asum_offset,
        cl_mem x_buffer, long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastSsumNative(long n, cl_mem sum_buffer, long sum_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastDsumNative(long n, cl_mem sum_buffer, long sum_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastScsumNative(long n, cl_mem sum_buffer, long sum_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastDzsumNative(long n, cl_mem sum_buffer, long sum_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastiSamaxNative(long n, cl_mem imax_buffer, long imax_offset,
        cl_mem x_buffer, long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastiDamaxNative(long n, cl_mem imax_buffer, long imax_offset,
        cl_mem x_buffer, long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastiCamaxNative(long n, cl_mem imax_buffer, long imax_offset,
        cl_mem x_buffer, long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastiZamaxNative(long n, cl_mem imax_buffer, long imax_offset,
        cl_mem x_buffer, long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastiSmaxNative(long n, cl_mem imax_buffer, long imax_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastiDmaxNative(long n, cl_mem imax_buffer, long imax_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastiCmaxNative(long n, cl_mem imax_buffer, long imax_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastiZmaxNative(long n, cl_mem imax_buffer, long imax_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastiSminNative(long n, cl_mem imin_buffer, long imin_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastiDminNative(long n, cl_mem imin_buffer, long imin_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastiCminNative(long n, cl_mem imin_buffer, long imin_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastiZminNative(long n, cl_mem imin_buffer, long imin_offset, cl_mem x_buffer,
        long x_offset, long x_inc, cl_command_queue queue, cl_event event);

    // Matrix-vector multiplies
    public static native int CLBlastSgemvNative(int layout, int a_transpose, long m, long n, float alpha,
        cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc, float beta,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastDgemvNative(int layout, int a_transpose, long m, long n, double alpha,
        cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc, double beta,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastCgemvNative(int layout, int a_transpose, long m, long n, float[] alpha,
        cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc, float[] beta,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastZgemvNative(int layout, int a_transpose, long m, long n, double[] alpha,
        cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc, double[] beta,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastSgbmvNative(int layout, int a_transpose, long m, long n, long kl, long ku,
        float alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc,
        float beta, cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastDgbmvNative(int layout, int a_transpose, long m, long n, long kl, long ku,
        double alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc,
        double beta, cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastCgbmvNative(int layout, int a_transpose, long m, long n, long kl, long ku,
        float[] alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc,
        float[] beta, cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastZgbmvNative(int layout, int a_transpose, long m, long n, long kl, long ku,
        double[] alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc,
        double[] beta, cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastChemvNative(int layout, int triangle, long n, float[] alpha,
        cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc, float[] beta,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastZhemvNative(int layout, int triangle, long n, double[] alpha,
        cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc, double[] beta,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastChbmvNative(int layout, int triangle, long n, long k, float[] alpha,
        cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc, float[] beta,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastZhbmvNative(int layout, int triangle, long n, long k, double[] alpha,
        cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc, double[] beta,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastChpmvNative(int layout, int triangle, long n, float[] alpha,
        cl_mem ap_buffer, long ap_offset, cl_mem x_buffer, long x_offset, long x_inc, float[] beta,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastZhpmvNative(int layout, int triangle, long n, double[] alpha,
        cl_mem ap_buffer, long ap_offset, cl_mem x_buffer, long x_offset, long x_inc, double[] beta,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastSsymvNative(int layout, int triangle, long n, float alpha,
        cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc, float beta,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastDsymvNative(int layout, int triangle, long n, double alpha,
        cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc, double beta,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastSsbmvNative(int layout, int triangle, long n, long k, float alpha,
        cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc, float beta,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastDsbmvNative(int layout, int triangle, long n, long k, double alpha,
        cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc, double beta,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastSspmvNative(int layout, int triangle, long n, float alpha,
        cl_mem ap_buffer, long ap_offset, cl_mem x_buffer, long x_offset, long x_inc, float beta,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);
    public static native int CLBlastDspmvNative(int layout, int triangle, long n, double alpha,
        cl_mem ap_buffer, long ap_offset, cl_mem x_buffer, long x_offset, long x_inc, double beta,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);

    // Triangular matrix-vector multiplies and solves
    public static native int CLBlastStrmvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastDtrmvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastCtrmvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastZtrmvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastStbmvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, long k, cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastDtbmvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, long k, cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastCtbmvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, long k, cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastZtbmvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, long k, cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastStpmvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, cl_mem ap_buffer, long ap_offset, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastDtpmvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, cl_mem ap_buffer, long ap_offset, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastCtpmvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, cl_mem ap_buffer, long ap_offset, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastZtpmvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, cl_mem ap_buffer, long ap_offset, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastStrsvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastDtrsvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastCtrsvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastZtrsvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastStbsvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, long k, cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastDtbsvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, long k, cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastCtbsvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, long k, cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastZtbsvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, long k, cl_mem a_buffer, long a_offset, long a_ld, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastStpsvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, cl_mem ap_buffer, long ap_offset, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastDtpsvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, cl_mem ap_buffer, long ap_offset, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastCtpsvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, cl_mem ap_buffer, long ap_offset, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastZtpsvNative(int layout, int triangle, int a_transpose, int diagonal,
        long n, cl_mem ap_buffer, long ap_offset, cl_mem x_buffer, long x_offset, long x_inc,
        cl_command_queue queue, cl_event event);

    // Rank-1 and rank-2 updates
    public static native int CLBlastSgerNative(int layout, long m, long n, float alpha, cl_mem x_buffer,
        long x_offset, long x_inc, cl_mem y_buffer, long y_offset, long y_inc, cl_mem a_buffer, long a_offset,
        long a_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastDgerNative(int layout, long m, long n, double alpha, cl_mem x_buffer,
        long x_offset, long x_inc, cl_mem y_buffer, long y_offset, long y_inc, cl_mem a_buffer, long a_offset,
        long a_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastCgeruNative(int layout, long m, long n, float[] alpha, cl_mem x_buffer,
        long x_offset, long x_inc, cl_mem y_buffer, long y_offset, long y_inc, cl_mem a_buffer, long a_offset,
        long a_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastZgeruNative(int layout, long m, long n, double[] alpha, cl_mem x_buffer,
        long x_offset, long x_inc, cl_mem y_buffer, long y_offset, long y_inc, cl_mem a_buffer, long a_offset,
        long a_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastCgercNative(int layout, long m, long n, float[] alpha, cl_mem x_buffer,
        long x_offset, long x_inc, cl_mem y_buffer, long y_offset, long y_inc, cl_mem a_buffer, long a_offset,
        long a_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastZgercNative(int layout, long m, long n, double[] alpha, cl_mem x_buffer,
        long x_offset, long x_inc, cl_mem y_buffer, long y_offset, long y_inc, cl_mem a_buffer, long a_offset,
        long a_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastCherNative(int layout, int triangle, long n, float alpha, cl_mem x_buffer,
        long x_offset, long x_inc, cl_mem a_buffer, long a_offset, long a_ld, cl_command_queue queue,
        cl_event event);
    public static native int CLBlastZherNative(int layout, int triangle, long n, double alpha,
        cl_mem x_buffer, long x_offset, long x_inc, cl_mem a_buffer, long a_offset, long a_ld,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastChprNative(int layout, int triangle, long n, float alpha, cl_mem x_buffer,
        long x_offset, long x_inc, cl_mem ap_buffer, long ap_offset, cl_command_queue queue, cl_event event);
    public static native int CLBlastZhprNative(int layout, int triangle, long n, double alpha,
        cl_mem x_buffer, long x_offset, long x_inc, cl_mem ap_buffer, long ap_offset, cl_command_queue queue,
        cl_event event);
    public static native int CLBlastCher2Native(int layout, int triangle, long n, float[] alpha,
        cl_mem x_buffer, long x_offset, long x_inc, cl_mem y_buffer, long y_offset, long y_inc,
        cl_mem a_buffer, long a_offset, long a_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastZher2Native(int layout, int triangle, long n, double[] alpha,
        cl_mem x_buffer, long x_offset, long x_inc, cl_mem y_buffer, long y_offset, long y_inc,
        cl_mem a_buffer, long a_offset, long a_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastChpr2Native(int layout, int triangle, long n, float[] alpha,
        cl_mem x_buffer, long x_offset, long x_inc, cl_mem y_buffer, long y_offset, long y_inc,
        cl_mem ap_buffer, long ap_offset, cl_command_queue queue, cl_event event);
    public static native int CLBlastZhpr2Native(int layout, int triangle, long n, double[] alpha,
        cl_mem x_buffer, long x_offset, long x_inc, cl_mem y_buffer, long y_offset, long y_inc,
        cl_mem ap_buffer, long ap_offset, cl_command_queue queue, cl_event event);
    public static native int CLBlastSsyrNative(int layout, int triangle, long n, float alpha, cl_mem x_buffer,
        long x_offset, long x_inc, cl_mem a_buffer, long a_offset, long a_ld, cl_command_queue queue,
        cl_event event);
    public static native int CLBlastDsyrNative(int layout, int triangle, long n, double alpha,
        cl_mem x_buffer, long x_offset, long x_inc, cl_mem a_buffer, long a_offset, long a_ld,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastSsprNative(int layout, int triangle, long n, float alpha, cl_mem x_buffer,
        long x_offset, long x_inc, cl_mem ap_buffer, long ap_offset, cl_command_queue queue, cl_event event);
    public static native int CLBlastDsprNative(int layout, int triangle, long n, double alpha,
        cl_mem x_buffer, long x_offset, long x_inc, cl_mem ap_buffer, long ap_offset, cl_command_queue queue,
        cl_event event);
    public static native int CLBlastSsyr2Native(int layout, int triangle, long n, float alpha,
        cl_mem x_buffer, long x_offset, long x_inc, cl_mem y_buffer, long y_offset, long y_inc,
        cl_mem a_buffer, long a_offset, long a_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastDsyr2Native(int layout, int triangle, long n, double alpha,
        cl_mem x_buffer, long x_offset, long x_inc, cl_mem y_buffer, long y_offset, long y_inc,
        cl_mem a_buffer, long a_offset, long a_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastSspr2Native(int layout, int triangle, long n, float alpha,
        cl_mem x_buffer, long x_offset, long x_inc, cl_mem y_buffer, long y_offset, long y_inc,
        cl_mem ap_buffer, long ap_offset, cl_command_queue queue, cl_event event);
    public static native int CLBlastDspr2Native(int layout, int triangle, long n, double alpha,
        cl_mem x_buffer, long x_offset, long x_inc, cl_mem y_buffer, long y_offset, long y_inc,
        cl_mem ap_buffer, long ap_offset, cl_command_queue queue, cl_event event);

    // Rank-k and rank-2k updates
    public static native int CLBlastSsyrkNative(int layout, int triangle, int a_transpose, long n, long k,
        float alpha, cl_mem a_buffer, long a_offset, long a_ld, float beta, cl_mem c_buffer, long c_offset,
        long c_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastDsyrkNative(int layout, int triangle, int a_transpose, long n, long k,
        double alpha, cl_mem a_buffer, long a_offset, long a_ld, double beta, cl_mem c_buffer, long c_offset,
        long c_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastCsyrkNative(int layout, int triangle, int a_transpose, long n, long k,
        float[] alpha, cl_mem a_buffer, long a_offset, long a_ld, float[] beta, cl_mem c_buffer,
        long c_offset, long c_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastZsyrkNative(int layout, int triangle, int a_transpose, long n, long k,
        double[] alpha, cl_mem a_buffer, long a_offset, long a_ld, double[] beta, cl_mem c_buffer,
        long c_offset, long c_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastCherkNative(int layout, int triangle, int a_transpose, long n, long k,
        float alpha, cl_mem a_buffer, long a_offset, long a_ld, float beta, cl_mem c_buffer, long c_offset,
        long c_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastZherkNative(int layout, int triangle, int a_transpose, long n, long k,
        double alpha, cl_mem a_buffer, long a_offset, long a_ld, double beta, cl_mem c_buffer, long c_offset,
        long c_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastSsyr2kNative(int layout, int triangle, int ab_transpose, long n, long k,
        float alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset, long b_ld,
        float beta, cl_mem c_buffer, long c_offset, long c_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastDsyr2kNative(int layout, int triangle, int ab_transpose, long n, long k,
        double alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset, long b_ld,
        double beta, cl_mem c_buffer, long c_offset, long c_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastCsyr2kNative(int layout, int triangle, int ab_transpose, long n, long k,
        float[] alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset, long b_ld,
        float[] beta, cl_mem c_buffer, long c_offset, long c_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastZsyr2kNative(int layout, int triangle, int ab_transpose, long n, long k,
        double[] alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset, long b_ld,
        double[] beta, cl_mem c_buffer, long c_offset, long c_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastCher2kNative(int layout, int triangle, int ab_transpose, long n, long k,
        float[] alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset, long b_ld,
        float beta, cl_mem c_buffer, long c_offset, long c_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastZher2kNative(int layout, int triangle, int ab_transpose, long n, long k,
        double[] alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset, long b_ld,
        double beta, cl_mem c_buffer, long c_offset, long c_ld, cl_command_queue queue, cl_event event);

    // Triangular matrix-matrix multiplies and solves
    public static native int CLBlastStrmmNative(int layout, int side, int triangle, int a_transpose,
        int diagonal, long m, long n, float alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer,
        long b_offset, long b_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastDtrmmNative(int layout, int side, int triangle, int a_transpose,
        int diagonal, long m, long n, double alpha, cl_mem a_buffer, long a_offset, long a_ld,
        cl_mem b_buffer, long b_offset, long b_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastCtrmmNative(int layout, int side, int triangle, int a_transpose,
        int diagonal, long m, long n, float[] alpha, cl_mem a_buffer, long a_offset, long a_ld,
        cl_mem b_buffer, long b_offset, long b_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastZtrmmNative(int layout, int side, int triangle, int a_transpose,
        int diagonal, long m, long n, double[] alpha, cl_mem a_buffer, long a_offset, long a_ld,
        cl_mem b_buffer, long b_offset, long b_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastStrsmNative(int layout, int side, int triangle, int a_transpose,
        int diagonal, long m, long n, float alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer,
        long b_offset, long b_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastDtrsmNative(int layout, int side, int triangle, int a_transpose,
        int diagonal, long m, long n, double alpha, cl_mem a_buffer, long a_offset, long a_ld,
        cl_mem b_buffer, long b_offset, long b_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastCtrsmNative(int layout, int side, int triangle, int a_transpose,
        int diagonal, long m, long n, float[] alpha, cl_mem a_buffer, long a_offset, long a_ld,
        cl_mem b_buffer, long b_offset, long b_ld, cl_command_queue queue, cl_event event);
    public static native int CLBlastZtrsmNative(int layout, int side, int triangle, int a_transpose,
        int diagonal, long m, long n, double[] alpha, cl_mem a_buffer, long a_offset, long a_ld,
        cl_mem b_buffer, long b_offset, long b_ld, cl_command_queue queue, cl_event event);

    // Scaled matrix copy
    public static native int CLBlastSomatcopyNative(int layout, int a_transpose, long m, long n, float alpha,
        cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset, long b_ld,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastDomatcopyNative(int layout, int a_transpose, long m, long n, double alpha,
        cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset, long b_ld,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastComatcopyNative(int layout, int a_transpose, long m, long n,
        float[] alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset, long b_ld,
        cl_command_queue queue, cl_event event);
    public static native int CLBlastZomatcopyNative(int layout, int a_transpose, long m, long n,
        double[] alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset, long b_ld,
        cl_command_queue queue, cl_event event);

    // Kernel cache
    public static native int CLBlastClearCacheNative();
    public static native int CLBlastFillCacheNative(cl_device_id device);
}
