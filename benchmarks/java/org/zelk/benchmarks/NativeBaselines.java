package org.zelk.benchmarks;

import org.zelk.cl_command_queue;
import org.zelk.cl_event;
import org.zelk.cl_mem;

/**
 * What the benchmark sets a call through Quarvelin against, from its own native library: empty JNI
 * methods with the binding's Java signatures (the floor of any JNI call), the least work that a
 * binding call must do, and C++ loops that call CLBlast directly.
 */
final class NativeBaselines
{
    static final String LIBRARY_NAME = "QuarvelinBenchmark";

    static
    {
        System.loadLibrary(LIBRARY_NAME);
    }

    private NativeBaselines()
    {
    }

    static native int emptySgemm(int layout, int a_transpose, int b_transpose, long m, long n, long k, float alpha,
        cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset, long b_ld, float beta,
        cl_mem c_buffer, long c_offset, long c_ld, cl_command_queue queue, cl_event event);

    static native int emptySaxpy(long n, float alpha, cl_mem x_buffer, long x_offset, long x_inc, cl_mem y_buffer,
        long y_offset, long y_inc, cl_command_queue queue, cl_event event);

    static native int emptyZgemm(int layout, int a_transpose, int b_transpose, long m, long n, long k,
        double[] alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset, long b_ld,
        double[] beta, cl_mem c_buffer, long c_offset, long c_ld, cl_command_queue queue, cl_event event);

    // The least that a binding call must do: null checks, the log level test, the handles out of the
    // objects, new and delete of the queue and event holders, the complex scalars read and written
    // back, the event written back, and the CLBlast call.

    static native int minimalSgemm(int layout, int a_transpose, int b_transpose, long m, long n, long k,
        float alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset, long b_ld,
        float beta, cl_mem c_buffer, long c_offset, long c_ld, cl_command_queue queue, cl_event event);

    static native int minimalSaxpy(long n, float alpha, cl_mem x_buffer, long x_offset, long x_inc,
        cl_mem y_buffer, long y_offset, long y_inc, cl_command_queue queue, cl_event event);

    static native int minimalZgemm(int layout, int a_transpose, int b_transpose, long m, long n, long k,
        double[] alpha, cl_mem a_buffer, long a_offset, long a_ld, cl_mem b_buffer, long b_offset, long b_ld,
        double[] beta, cl_mem c_buffer, long c_offset, long c_ld, cl_command_queue queue, cl_event event);

    // C++ loops: `calls` calls of the CLBlast function with the handles given (row-major, no transpose,
    // no offsets, tight leading dimensions, no event); each returns the last status.

    static native int directSgemm(long calls, long m, long n, long k, long a_buffer, long b_buffer, long c_buffer,
        long queue);

    static native int directSaxpy(long calls, long n, long x_buffer, long y_buffer, long queue);

    static native int directZgemm(long calls, long m, long n, long k, long a_buffer, long b_buffer, long c_buffer,
        long queue);

    /** The file of the CLBlastSgemm that calls from this process reach: CLBlast's, or a stand-in's. */
    static native String clblastSgemmProvider();

    /**
     * Runs the JNI_OnLoad of the already loaded library {@code libraryFile} again, {@code repetitions}
     * times, and returns the nanoseconds of each run, or null when it cannot be found or refuses.
     */
    static native long[] timeOnLoad(String libraryFile, int repetitions);
}
