package org.zelk.benchmarks;

import java.io.IOException;
import java.lang.management.ManagementFactory;
import java.nio.file.Files;
import java.nio.file.Path;

import org.zelk.blast.CLBlast;
import org.zelk.examples.DeviceSession;

/**
 * Prints what a call through Quarvelin costs beside the ways of calling that frame it. It runs in two
 * virtual machines, since one section needs CLBlast replaced by a stand-in and the other the real one:
 * {@code calls}, with the stand-in first in LD_PRELOAD and its file in the system property
 * {@value #STAND_IN_PROPERTY}, and {@code device}. It reports figures and the targets beside them, and
 * judges none of them.
 */
public final class BindingBenchmark
{
    static final String STAND_IN_PROPERTY = "quarvelin.benchmark.standIn";

    private BindingBenchmark()
    {
    }

    public static void main(String[] args) throws Exception
    {
        String mode = args.length == 1 ? args[0] : "";
        switch (mode)
        {
            case "calls" -> callCost();
            case "device" -> deviceAndLoad();
            case LoadTime.ONE_FIRST_LOAD -> System.out.println(LoadTime.timeFirstLoad());
            default ->
            {
                System.err.println("usage: BindingBenchmark calls|device");
                System.exit(2);
            }
        }
    }

    private static void callCost()
    {
        System.out.println("1. The cost of one call, CLBlast replaced by a stand-in that returns 0 at once");
        printMachine();
        String standIn = System.getProperty(STAND_IN_PROPERTY);
        String provider = NativeBaselines.clblastSgemmProvider();
        if (standIn == null || !sameFile(standIn, provider))
        {
            System.out.println("CLBlastSgemm is " + provider + ", not the stand-in: run with the stand-in first in "
                + "LD_PRELOAD and its file in -D" + STAND_IN_PROPERTY + " (the run_benchmark target does).");
            return;
        }
        CLBlast.setLogLevelNative(1);
        CallOverhead.run(jnaCalls(standIn));
    }

    private static void deviceAndLoad() throws Exception
    {
        CLBlast.setLogLevelNative(1);
        System.out.println();
        System.out.println("2. End to end on the device: Java through Quarvelin against a direct C call");
        printMachine();
        try (DeviceSession session = DeviceSession.openDefault())
        {
            DeviceThroughput.run(session);
        }
        System.out.println();
        System.out.println("3. Load time of the library");
        LoadTime.run();
    }

    private static boolean sameFile(String first, String second)
    {
        try
        {
            return Files.isSameFile(Path.of(first), Path.of(second));
        }
        catch (IOException missing)
        {
            return false;
        }
    }

    // Other work on the machine widens every spread; the load says how much there was.
    private static void printMachine()
    {
        System.out.printf("Machine: %d processors, load average %.2f at the start; %s %s%n",
            Runtime.getRuntime().availableProcessors(),
            ManagementFactory.getOperatingSystemMXBean().getSystemLoadAverage(), System.getProperty("java.vm.name"),
            System.getProperty("java.vm.version"));
    }

    // JNA is optional: without it on the class path its rows are left out.
    private static ForeignCalls jnaCalls(String standIn)
    {
        try
        {
            return (ForeignCalls) Class.forName("org.zelk.benchmarks.jna.JnaDirectMapping")
                .getConstructor(String.class).newInstance(standIn);
        }
        catch (ClassNotFoundException | NoClassDefFoundError missing)
        {
            System.out.println(
                "JNA: not on the class path (install libjna-java and build again); its rows are left out");
        }
        catch (ReflectiveOperationException | LinkageError failed)
        {
            System.out.println("JNA: could not be set up (" + failed + "); its rows are left out");
        }
        return null;
    }
}
