package org.zelk.benchmarks;

import java.util.EnumMap;
import java.util.Map;
import java.util.Random;

import org.zelk.blast.CLBlast;
import org.zelk.cl_mem;
import org.zelk.examples.DeviceSession;

/**
 * SGEMM and SAXPY on the real device, through Java and through a direct C call on the same queue and
 * buffers: each batch enqueues its calls back to back without events and then waits for the queue.
 */
final class DeviceThroughput
{
    enum Way
    {
        JAVA, C
    }

    private static final int ROW_MAJOR = 101;
    private static final int NO_TRANSPOSE = 111;
    private static final int[] GEMM_SIZES = {64, 256, 512, 1024};
    private static final int[] AXPY_SIZES = {1 << 12, 1 << 16, 1 << 20, 1 << 23};
    private static final long BATCH_NANOS = 10_000_000L;
    private static final int WARM_UP_ROUNDS = 10;
    private static final int ROUNDS = 301;

    private DeviceThroughput()
    {
    }

    static void run(DeviceSession session)
    {
        System.out.printf("Device: %s. Median throughput over %d rounds of batches of about %d ms per way "
            + "(after %d warm-up rounds), [min, max]; the ratio is taken round by round.%n", session.deviceName(),
            ROUNDS, BATCH_NANOS / 1_000_000, WARM_UP_ROUNDS);
        System.out.printf("  %-22s %7s  %-30s %-30s %s%n", "routine and size", "calls", "Java", "direct C call",
            "Java / C (target: at least 0.99)");
        Random random = new Random(7);
        for (int size : GEMM_SIZES)
        {
            gemm(session, size, random);
        }
        for (int size : AXPY_SIZES)
        {
            axpy(session, size, random);
        }
    }

    private static void gemm(DeviceSession session, int size, Random random)
    {
        try (DeviceSession.DeviceBuffer a = session.upload(randomValues(size * size, random));
             DeviceSession.DeviceBuffer b = session.upload(randomValues(size * size, random));
             DeviceSession.DeviceBuffer c = session.upload(randomValues(size * size, random)))
        {
            Map<Way, RoundRobin.Batch> ways = new EnumMap<>(Way.class);
            ways.put(Way.JAVA, calls ->
            {
                int status = 0;
                for (int call = 0; call < calls; call++)
                {
                    status |= CLBlast.CLBlastSgemmNative(ROW_MAJOR, NO_TRANSPOSE, NO_TRANSPOSE, size, size, size,
                        1.0f, a.memory(), 0, size, b.memory(), 0, size, 0.0f, c.memory(), 0, size, session.queue(),
                        null);
                }
                session.finish();
                return status;
            });
            ways.put(Way.C, calls ->
            {
                int status = NativeBaselines.directSgemm(calls, size, size, size, handle(a.memory()),
                    handle(b.memory()), handle(c.memory()), session.queue().getNativePointer());
                session.finish();
                return status;
            });
            compare(String.format("SGEMM %d^3", size), 2.0 * size * size * size, "GFLOP/s", ways);
        }
    }

    private static void axpy(DeviceSession session, int size, Random random)
    {
        try (DeviceSession.DeviceBuffer x = session.upload(randomValues(size, random));
             DeviceSession.DeviceBuffer y = session.upload(randomValues(size, random)))
        {
            Map<Way, RoundRobin.Batch> ways = new EnumMap<>(Way.class);
            ways.put(Way.JAVA, calls ->
            {
                int status = 0;
                for (int call = 0; call < calls; call++)
                {
                    status |= CLBlast.CLBlastSaxpyNative(size, 1.0f, x.memory(), 0, 1, y.memory(), 0, 1,
                        session.queue(), null);
                }
                session.finish();
                return status;
            });
            ways.put(Way.C, calls ->
            {
                int status = NativeBaselines.directSaxpy(calls, size, handle(x.memory()), handle(y.memory()),
                    session.queue().getNativePointer());
                session.finish();
                return status;
            });
            // x and y read, y written: three floats an element.
            compare(String.format("SAXPY 2^%d", Integer.numberOfTrailingZeros(size)), 12.0 * size, "GB/s", ways);
        }
    }

    private static void compare(String title, double workPerCall, String unit, Map<Way, RoundRobin.Batch> ways)
    {
        // The first call may build the kernels; a failing routine is reported, not timed.
        int status = ways.get(Way.JAVA).run(1) | ways.get(Way.C).run(1);
        if (status != 0)
        {
            System.out.printf("  %-22s status %d, not timed%n", title, status);
            return;
        }
        int calls = callsPerBatch(ways.get(Way.C));
        Map<Way, double[]> nanos = RoundRobin.run(ways, calls, WARM_UP_ROUNDS, ROUNDS);
        System.out.printf("  %-22s %7d  %-30s %-30s %s%n", title, calls,
            throughput(nanos.get(Way.JAVA), workPerCall, unit), throughput(nanos.get(Way.C), workPerCall, unit),
            RoundRobin.Spread.ofRatios(nanos.get(Way.C), nanos.get(Way.JAVA)).format("%.3f"));
    }

    private static int callsPerBatch(RoundRobin.Batch batch)
    {
        long fastest = Long.MAX_VALUE;
        for (int trial = 0; trial < 3; trial++)
        {
            long start = System.nanoTime();
            batch.run(1);
            fastest = Math.min(fastest, System.nanoTime() - start);
        }
        return (int) Math.max(1, Math.min(1_000_000, BATCH_NANOS / Math.max(1, fastest)));
    }

    private static String throughput(double[] nanosPerCall, double workPerCall, String unit)
    {
        double[] rates = new double[nanosPerCall.length];
        for (int round = 0; round < rates.length; round++)
        {
            rates[round] = workPerCall / nanosPerCall[round];
        }
        return RoundRobin.Spread.of(rates).format("%.2f") + " " + unit;
    }

    private static long handle(cl_mem memory)
    {
        return memory.getNativePointer();
    }

    private static float[] randomValues(int count, Random random)
    {
        float[] values = new float[count];
        for (int i = 0; i < count; i++)
        {
            values[i] = random.nextFloat() * 2f - 1f;
        }
        return values;
    }
}
