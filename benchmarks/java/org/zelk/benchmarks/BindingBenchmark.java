package org.zelk.benchmarks;

import java.util.Random;
import java.util.function.IntSupplier;

import org.zelk.blast.CLBlast;
import org.zelk.cl_event;
import org.zelk.examples.DeviceSession;

/**
 * Prints what a call through Quarvelin costs on its own, in nanoseconds per call, and the SGEMM rate
 * that the default OpenCL device reaches through it. It reports figures and judges none of them.
 */
public final class BindingBenchmark
{
    private static final int ROW_MAJOR = 101;
    private static final int NO_TRANSPOSE = 111;

    private static final int WARM_UP_CALLS = 20_000;
    private static final int TIMED_CALLS = 200_000;
    private static final long GEMM_SECONDS_PER_SIZE_NANOS = 1_000_000_000L;
    private static final int[] GEMM_SIZES = {256, 512, 1024};

    private BindingBenchmark()
    {
    }

    public static void main(String[] args)
    {
        CLBlast.setLogLevelNative(1);
        try (DeviceSession session = DeviceSession.openDefault();
             DeviceSession.DeviceBuffer x = session.upload(new float[16]);
             DeviceSession.DeviceBuffer y = session.upload(new float[16]))
        {
            System.out.println("Device: " + session.deviceName());
            System.out.println("Per-call cost (" + TIMED_CALLS + " calls after " + WARM_UP_CALLS + " warm-up calls):");
            timeCalls("setLogLevelNative(1), a bare JNI call for comparison", () ->
            {
                CLBlast.setLogLevelNative(1);
                return 0;
            });
            timeCalls("CLBlastClearCacheNative()", CLBlast::CLBlastClearCacheNative);
            // CLBlast sets up the routine before it rejects n=0, so these rows are mostly CLBlast's own cost.
            timeCalls("CLBlastSswapNative(n=0, event null)",
                () -> CLBlast.CLBlastSswapNative(0, x.memory(), 0, 1, y.memory(), 0, 1, session.queue(), null));
            cl_event event = new cl_event();
            timeCalls("CLBlastSswapNative(n=0, with event)",
                () -> CLBlast.CLBlastSswapNative(0, x.memory(), 0, 1, y.memory(), 0, 1, session.queue(), event));
            // A rejected call produces no event, so the object holds 0 and nothing waits to be released.
            DeviceSession.await(event);

            System.out.println("SGEMM, row-major, square, enqueued back to back and waited for at the end:");
            Random random = new Random(7);
            for (int size : GEMM_SIZES)
            {
                timeGemm(session, size, random);
            }
        }
    }

    private static void timeCalls(String label, IntSupplier call)
    {
        int lastStatus = 0;
        for (int i = 0; i < WARM_UP_CALLS; i++)
        {
            lastStatus = call.getAsInt();
        }
        long start = System.nanoTime();
        for (int i = 0; i < TIMED_CALLS; i++)
        {
            lastStatus = call.getAsInt();
        }
        double nanosPerCall = (double) (System.nanoTime() - start) / TIMED_CALLS;
        System.out.printf("  %-55s %8.1f ns/call (last status %d)%n", label, nanosPerCall, lastStatus);
    }

    private static void timeGemm(DeviceSession session, int size, Random random)
    {
        try (DeviceSession.DeviceBuffer a = session.upload(randomMatrix(size, random));
             DeviceSession.DeviceBuffer b = session.upload(randomMatrix(size, random));
             DeviceSession.DeviceBuffer c = session.upload(randomMatrix(size, random)))
        {
            IntSupplier gemm = () -> CLBlast.CLBlastSgemmNative(ROW_MAJOR, NO_TRANSPOSE, NO_TRANSPOSE, size, size,
                size, 1.0f, a.memory(), 0, size, b.memory(), 0, size, 0.0f, c.memory(), 0, size, session.queue(),
                null);
            // The first call may build the kernels.
            int status = gemm.getAsInt();
            session.finish();
            if (status != 0)
            {
                System.out.printf("  %4d: status %d, not timed%n", size, status);
                return;
            }
            // Batches until about a second has passed, so that small sizes are not timed by the clock's grain.
            int calls = 0;
            long start = System.nanoTime();
            long elapsed;
            do
            {
                for (int i = 0; i < 4; i++)
                {
                    gemm.getAsInt();
                }
                session.finish();
                calls += 4;
                elapsed = System.nanoTime() - start;
            }
            while (elapsed < GEMM_SECONDS_PER_SIZE_NANOS);
            double flops = 2.0 * size * size * size * calls;
            System.out.printf("  %4d x %4d x %4d: %7.2f GFLOP/s (%d calls, %.3f ms per call)%n", size, size, size,
                flops / elapsed, calls, elapsed / 1e6 / calls);
        }
    }

    private static float[] randomMatrix(int size, Random random)
    {
        float[] values = new float[size * size];
        for (int i = 0; i < values.length; i++)
        {
            values[i] = random.nextFloat() * 2f - 1f;
        }
        return values;
    }
}
