import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.atomic.AtomicBoolean;

import org.zelk.blast.CLBlast;
import org.zelk.cl_command_queue;
import org.zelk.cl_event;
import org.zelk.cl_mem;

/**
 * Java threads that call entry points at once, valid calls and calls that must fail, while another
 * thread keeps switching the log level between 0 and 5. Each caller owns a vector y of FLOATS floats
 * (all zero at the start) and shares x (all ones); it checks every status, exception and result.
 */
final class ConcurrentCallers
{
    static final int FLOATS = 8;

    private ConcurrentCallers()
    {
    }

    /** Waits for the event's work, releases the event and reads the buffer; supplied by the test. */
    private static native float[] finishAndRead(cl_event event, cl_mem buffer, int floats);

    /** Runs one caller per y buffer; returns what went wrong, one line per wrong result. */
    static String[] run(cl_command_queue queue, cl_mem x, cl_mem[] ys, int callsPerCaller) throws InterruptedException
    {
        ConcurrentLinkedQueue<String> failures = new ConcurrentLinkedQueue<>();
        AtomicBoolean calling = new AtomicBoolean(true);
        Thread levelChanger = new Thread(() -> {
            for (int level = 0; calling.get(); level = 5 - level)
            {
                CLBlast.setLogLevelNative(level);
                Thread.yield();
            }
            CLBlast.setLogLevelNative(1);
        });
        levelChanger.start();
        List<Thread> callers = new ArrayList<>();
        for (cl_mem y : ys)
        {
            callers.add(new Thread(() -> call(queue, x, y, callsPerCaller, failures)));
        }
        callers.forEach(Thread::start);
        for (Thread caller : callers)
        {
            caller.join();
        }
        calling.set(false);
        levelChanger.join();
        return failures.toArray(new String[0]);
    }

    private static void call(cl_command_queue queue, cl_mem x, cl_mem y, int calls, ConcurrentLinkedQueue<String> failures)
    {
        float[] expected = new float[FLOATS];
        for (int call = 0; call < calls; ++call)
        {
            String name = Thread.currentThread().getName() + " call " + call + ": ";
            cl_event event = new cl_event();
            switch (call % 6)
            {
            case 0:
            {
                // y += alpha x
                float alpha = 1 + call % 3;
                expectStatus(failures, name, 0, CLBlast.CLBlastSaxpyNative(FLOATS, alpha, x, 0, 1, y, 0, 1, queue, event));
                for (int i = 0; i < FLOATS; ++i)
                {
                    expected[i] += alpha;
                }
                expectValues(failures, name, expected, finishAndRead(event, y, FLOATS));
                break;
            }
            case 1:
            {
                // y += alpha x over complex pairs; x is 1 + i, so each pair gains (a - b) + (a + b) i
                float[] alpha = {2, call % 2};
                expectStatus(failures, name, 0, CLBlast.CLBlastCaxpyNative(FLOATS / 2, alpha, x, 0, 1, y, 0, 1, queue, event));
                for (int i = 0; i < FLOATS; i += 2)
                {
                    expected[i] += alpha[0] - alpha[1];
                    expected[i + 1] += alpha[0] + alpha[1];
                }
                expectValues(failures, name, expected, finishAndRead(event, y, FLOATS));
                if (alpha[0] != 2 || alpha[1] != call % 2)
                {
                    failures.add(name + "alpha written back as " + Arrays.toString(alpha));
                }
                break;
            }
            case 2:
                expectThrows(failures, name, NullPointerException.class, "Parameter 'x_buffer' is null for CLBlastSaxpy",
                    () -> CLBlast.CLBlastSaxpyNative(FLOATS, 1, null, 0, 1, y, 0, 1, queue, event));
                break;
            case 3:
                expectThrows(failures, name, ArrayIndexOutOfBoundsException.class, "Array length must be at least 2",
                    () -> CLBlast.CLBlastCaxpyNative(FLOATS / 2, new float[1], x, 0, 1, y, 0, 1, queue, event));
                break;
            case 4:
                // CLBlast's own refusal of an empty vector
                expectStatus(failures, name, -1017, CLBlast.CLBlastSaxpyNative(0, 1, x, 0, 1, y, 0, 1, queue, event));
                break;
            default:
                // A span past 2^64 bytes, which CLBlast's own test would let through
                expectStatus(failures, name, -1008, CLBlast.CLBlastSaxpyNative(FLOATS, 1, x, 0, -1, y, 0, 1, queue, event));
                break;
            }
            if (call % 6 >= 4 && event.getNativePointer() != 0)
            {
                failures.add(name + "an event for work that was refused");
            }
        }
    }

    private static void expectStatus(ConcurrentLinkedQueue<String> failures, String name, int expected, int status)
    {
        if (status != expected)
        {
            failures.add(name + "status " + status + " instead of " + expected);
        }
    }

    private static void expectValues(ConcurrentLinkedQueue<String> failures, String name, float[] expected, float[] values)
    {
        if (!Arrays.equals(expected, values))
        {
            failures.add(name + "y is " + Arrays.toString(values) + " instead of " + Arrays.toString(expected));
        }
    }

    private static void expectThrows(ConcurrentLinkedQueue<String> failures, String name, Class<? extends Throwable> type,
        String message, Runnable call)
    {
        try
        {
            call.run();
            failures.add(name + "no " + type.getSimpleName());
        }
        catch (Throwable thrown)
        {
            if (thrown.getClass() != type || !message.equals(thrown.getMessage()))
            {
                failures.add(name + thrown + " instead of " + type.getSimpleName() + ": " + message);
            }
        }
    }
}
