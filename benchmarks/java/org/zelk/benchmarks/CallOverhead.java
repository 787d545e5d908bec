package org.zelk.benchmarks;

import java.util.EnumMap;
import java.util.Map;

import org.zelk.blast.CLBlast;
import org.zelk.cl_command_queue;
import org.zelk.cl_event;
import org.zelk.cl_mem;

/**
 * The cost of one call through Quarvelin against the ways of calling that frame it, with CLBlast
 * replaced by a stand-in that returns at once. Every way has a loop of its own, so that each call
 * site stays monomorphic and the loops differ only in what they call.
 */
final class CallOverhead
{
    enum Way
    {
        JNI_FLOOR("empty JNI method (the JNI floor)"),
        MINIMAL_WORK("minimal prescribed work (JNI)"),
        QUARVELIN("Quarvelin, log level 1 (default)"),
        QUARVELIN_LEVEL_0("Quarvelin, log level 0"),
        JNA("JNA direct mapping"),
        DIRECT("C++ loop, direct call");

        final String label;

        Way(String label)
        {
            this.label = label;
        }
    }

    private static final int ROW_MAJOR = 101;
    private static final int NO_TRANSPOSE = 111;
    private static final long SIZE = 64;

    // The stand-in never looks at the handles, so these objects need no OpenCL behind them.
    private static final cl_mem A = new cl_mem();
    private static final cl_mem B = new cl_mem();
    private static final cl_mem C = new cl_mem();
    private static final cl_command_queue QUEUE = new cl_command_queue();
    private static final cl_event EVENT = new cl_event();
    private static final double[] ALPHA = {1.0, 0.0};
    private static final double[] BETA = {0.0, 0.0};

    private static final int CALLS_PER_BATCH = 10_000;
    private static final int WARM_UP_ROUNDS = 100;
    private static final int ROUNDS = 301;

    private CallOverhead()
    {
    }

    static void run(ForeignCalls foreign)
    {
        System.out.printf("Median ns per call over %d rounds of %d calls per way (after %d warm-up rounds), "
            + "[min, max]; ratios are taken round by round.%n", ROUNDS, CALLS_PER_BATCH, WARM_UP_ROUNDS);
        if (foreign != null)
        {
            System.out.println("JNA: " + foreign.description());
        }
        compare("CLBlastSgemmNative, 19 arguments", true, ways(CallOverhead::sgemmFloor,
            CallOverhead::sgemmMinimal, CallOverhead::sgemmQuarvelin, foreign, ForeignCalls::sgemm,
            CallOverhead::sgemmDirect));
        compare("CLBlastSaxpyNative, 10 arguments", false, ways(CallOverhead::saxpyFloor,
            CallOverhead::saxpyMinimal, CallOverhead::saxpyQuarvelin, foreign, ForeignCalls::saxpy,
            CallOverhead::saxpyDirect));
        compare("CLBlastZgemmNative, 19 arguments, two complex scalars", false, ways(CallOverhead::zgemmFloor,
            CallOverhead::zgemmMinimal, CallOverhead::zgemmQuarvelin, foreign, ForeignCalls::zgemm,
            CallOverhead::zgemmDirect));
    }

    private interface ForeignBatch
    {
        int run(ForeignCalls calls, int operations);
    }

    private static Map<Way, RoundRobin.Batch> ways(RoundRobin.Batch floor, RoundRobin.Batch minimal,
        RoundRobin.Batch quarvelin, ForeignCalls foreign, ForeignBatch foreignBatch, RoundRobin.Batch direct)
    {
        Map<Way, RoundRobin.Batch> ways = new EnumMap<>(Way.class);
        ways.put(Way.JNI_FLOOR, floor);
        ways.put(Way.MINIMAL_WORK, minimal);
        ways.put(Way.QUARVELIN, quarvelin);
        ways.put(Way.QUARVELIN_LEVEL_0, calls ->
        {
            CLBlast.setLogLevelNative(0);
            try
            {
                return quarvelin.run(calls);
            }
            finally
            {
                CLBlast.setLogLevelNative(1);
            }
        });
        if (foreign != null)
        {
            ways.put(Way.JNA, calls -> foreignBatch.run(foreign, calls));
        }
        ways.put(Way.DIRECT, direct);
        return ways;
    }

    /**
     * Times the ways in turns and prints them. The targets against the JNI floor and JNA were set for the
     * gemm-shaped call of real scalars; {@code gemmTargets} prints them beside its ratios.
     */
    private static void compare(String title, boolean gemmTargets, Map<Way, RoundRobin.Batch> ways)
    {
        Map<Way, double[]> nanos = RoundRobin.run(ways, CALLS_PER_BATCH, WARM_UP_ROUNDS, ROUNDS);
        System.out.println();
        System.out.println(title);
        System.out.printf("  %-36s %-28s %-24s %s%n", "way of calling", "ns per call [min, max]",
            "x JNI floor", "x minimal work");
        for (Map.Entry<Way, double[]> way : nanos.entrySet())
        {
            System.out.printf("  %-36s %-28s %-24s %s%n", way.getKey().label,
                RoundRobin.Spread.of(way.getValue()).format("%7.1f"),
                RoundRobin.Spread.ofRatios(way.getValue(), nanos.get(Way.JNI_FLOOR)).format("%6.2f"),
                RoundRobin.Spread.ofRatios(way.getValue(), nanos.get(Way.MINIMAL_WORK)).format("%5.2f"));
        }
        double[] quarvelin = nanos.get(Way.QUARVELIN);
        System.out.println("  Quarvelin / minimal prescribed work: "
            + RoundRobin.Spread.ofRatios(quarvelin, nanos.get(Way.MINIMAL_WORK)).format("%.2f")
            + "  (target: at most 1.10)");
        System.out.println("  Quarvelin / empty JNI method:        "
            + RoundRobin.Spread.ofRatios(quarvelin, nanos.get(Way.JNI_FLOOR)).format("%.2f")
            + (gemmTargets ? "  (target: at most about 3.2)" : ""));
        if (nanos.containsKey(Way.JNA))
        {
            System.out.println("  JNA direct mapping / Quarvelin:      "
                + RoundRobin.Spread.ofRatios(nanos.get(Way.JNA), quarvelin).format("%.2f")
                + (gemmTargets ? "  (target: at least 8)" : ""));
        }
        System.out.println("  log level 1 / log level 0:           "
            + RoundRobin.Spread.ofRatios(quarvelin, nanos.get(Way.QUARVELIN_LEVEL_0)).format("%.3f")
            + "  (target: no difference beyond the spread)");
    }

    private static int sgemmFloor(int calls)
    {
        int status = 0;
        for (int call = 0; call < calls; call++)
        {
            status |= NativeBaselines.emptySgemm(ROW_MAJOR, NO_TRANSPOSE, NO_TRANSPOSE, SIZE, SIZE, SIZE, 1.0f, A, 0,
                SIZE, B, 0, SIZE, 0.0f, C, 0, SIZE, QUEUE, EVENT);
        }
        return status;
    }

    private static int sgemmMinimal(int calls)
    {
        int status = 0;
        for (int call = 0; call < calls; call++)
        {
            status |= NativeBaselines.minimalSgemm(ROW_MAJOR, NO_TRANSPOSE, NO_TRANSPOSE, SIZE, SIZE, SIZE, 1.0f, A,
                0, SIZE, B, 0, SIZE, 0.0f, C, 0, SIZE, QUEUE, EVENT);
        }
        return status;
    }

    private static int sgemmQuarvelin(int calls)
    {
        int status = 0;
        for (int call = 0; call < calls; call++)
        {
            status |= CLBlast.CLBlastSgemmNative(ROW_MAJOR, NO_TRANSPOSE, NO_TRANSPOSE, SIZE, SIZE, SIZE, 1.0f, A, 0,
                SIZE, B, 0, SIZE, 0.0f, C, 0, SIZE, QUEUE, EVENT);
        }
        return status;
    }

    private static int sgemmDirect(int calls)
    {
        return NativeBaselines.directSgemm(calls, SIZE, SIZE, SIZE, A.getNativePointer(), B.getNativePointer(),
            C.getNativePointer(), QUEUE.getNativePointer());
    }

    private static int saxpyFloor(int calls)
    {
        int status = 0;
        for (int call = 0; call < calls; call++)
        {
            status |= NativeBaselines.emptySaxpy(SIZE, 1.0f, A, 0, 1, B, 0, 1, QUEUE, EVENT);
        }
        return status;
    }

    private static int saxpyMinimal(int calls)
    {
        int status = 0;
        for (int call = 0; call < calls; call++)
        {
            status |= NativeBaselines.minimalSaxpy(SIZE, 1.0f, A, 0, 1, B, 0, 1, QUEUE, EVENT);
        }
        return status;
    }

    private static int saxpyQuarvelin(int calls)
    {
        int status = 0;
        for (int call = 0; call < calls; call++)
        {
            status |= CLBlast.CLBlastSaxpyNative(SIZE, 1.0f, A, 0, 1, B, 0, 1, QUEUE, EVENT);
        }
        return status;
    }

    private static int saxpyDirect(int calls)
    {
        return NativeBaselines.directSaxpy(calls, SIZE, A.getNativePointer(), B.getNativePointer(),
            QUEUE.getNativePointer());
    }

    private static int zgemmFloor(int calls)
    {
        int status = 0;
        for (int call = 0; call < calls; call++)
        {
            status |= NativeBaselines.emptyZgemm(ROW_MAJOR, NO_TRANSPOSE, NO_TRANSPOSE, SIZE, SIZE, SIZE, ALPHA, A,
                0, SIZE, B, 0, SIZE, BETA, C, 0, SIZE, QUEUE, EVENT);
        }
        return status;
    }

    private static int zgemmMinimal(int calls)
    {
        int status = 0;
        for (int call = 0; call < calls; call++)
        {
            status |= NativeBaselines.minimalZgemm(ROW_MAJOR, NO_TRANSPOSE, NO_TRANSPOSE, SIZE, SIZE, SIZE, ALPHA,
                A, 0, SIZE, B, 0, SIZE, BETA, C, 0, SIZE, QUEUE, EVENT);
        }
        return status;
    }

    private static int zgemmQuarvelin(int calls)
    {
        int status = 0;
        for (int call = 0; call < calls; call++)
        {
            status |= CLBlast.CLBlastZgemmNative(ROW_MAJOR, NO_TRANSPOSE, NO_TRANSPOSE, SIZE, SIZE, SIZE, ALPHA, A,
                0, SIZE, B, 0, SIZE, BETA, C, 0, SIZE, QUEUE, EVENT);
        }
        return status;
    }

    private static int zgemmDirect(int calls)
    {
        return NativeBaselines.directZgemm(calls, SIZE, SIZE, SIZE, A.getNativePointer(), B.getNativePointer(),
            C.getNativePointer(), QUEUE.getNativePointer());
    }
}
