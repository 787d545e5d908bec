package org.zelk.benchmarks;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

import org.zelk.blast.CLBlast;

/**
 * What loading the library costs: the first use of {@link CLBlast} in a fresh virtual machine, which
 * loads the library with its dependencies and runs JNI_OnLoad, and JNI_OnLoad alone, all its lookups,
 * run again in a virtual machine where everything it looks up is loaded already.
 */
final class LoadTime
{
    /** The argument that makes the benchmark time one first load and print it. */
    static final String ONE_FIRST_LOAD = "first-load";

    private static final int FRESH_MACHINES = 11;
    private static final int ON_LOAD_WARM_UPS = 20;
    private static final int ON_LOAD_RUNS = 200;

    private LoadTime()
    {
    }

    /** Nanoseconds of the first use of the binding's class: to be run first thing in a fresh machine. */
    static long timeFirstLoad() throws ClassNotFoundException
    {
        long start = System.nanoTime();
        Class.forName("org.zelk.blast.CLBlast");
        return System.nanoTime() - start;
    }

    static void run() throws IOException, InterruptedException
    {
        double[] firstLoads = new double[FRESH_MACHINES];
        for (int machine = 0; machine < FRESH_MACHINES; machine++)
        {
            firstLoads[machine] = timeFirstLoadInFreshMachine() / 1e6;
        }
        System.out.printf("  first load in a fresh JVM (library, dependencies, JNI_OnLoad), %d JVMs: %s ms%n",
            FRESH_MACHINES, RoundRobin.Spread.of(firstLoads).format("%.2f"));

        Path library = libraryFile();
        long[] runs = library == null ? null
            : NativeBaselines.timeOnLoad(library.toString(), ON_LOAD_WARM_UPS + ON_LOAD_RUNS);
        if (runs == null)
        {
            System.out.println("  JNI_OnLoad alone: not measured (library not found, or JNI_OnLoad refused)");
            return;
        }
        double[] micros = new double[ON_LOAD_RUNS];
        for (int run = 0; run < ON_LOAD_RUNS; run++)
        {
            micros[run] = runs[ON_LOAD_WARM_UPS + run] / 1e3;
        }
        System.out.printf("  JNI_OnLoad alone, all its lookups, run again %d times: %s us%n", ON_LOAD_RUNS,
            RoundRobin.Spread.of(micros).format("%.1f"));
    }

    private static long timeFirstLoadInFreshMachine() throws IOException, InterruptedException
    {
        List<String> command = new ArrayList<>();
        command.add(Path.of(System.getProperty("java.home"), "bin", "java").toString());
        command.add("-cp");
        command.add(System.getProperty("java.class.path"));
        command.add("-Djava.library.path=" + System.getProperty("java.library.path"));
        command.add(BindingBenchmark.class.getName());
        command.add(ONE_FIRST_LOAD);
        Process process = new ProcessBuilder(command).redirectError(ProcessBuilder.Redirect.INHERIT).start();
        String output = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8).trim();
        if (process.waitFor() != 0)
        {
            throw new IOException("the timing JVM failed: " + output);
        }
        return Long.parseLong(output);
    }

    private static Path libraryFile()
    {
        String file = System.mapLibraryName(CLBlast.LIBRARY_NAME);
        for (String directory : System.getProperty("java.library.path").split(File.pathSeparator))
        {
            Path candidate = Path.of(directory, file);
            if (Files.isRegularFile(candidate))
            {
                return candidate.toAbsolutePath();
            }
        }
        return null;
    }
}
