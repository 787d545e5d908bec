package org.zelk.examples;

import org.zelk.cl_command_queue;
import org.zelk.cl_context;
import org.zelk.cl_device_id;
import org.zelk.cl_event;
import org.zelk.cl_mem;

/**
 * A context and an in-order command queue on the default OpenCL device, for programs that call
 * Quarvelin, which creates no OpenCL object itself. The handles live in the org.zelk objects that
 * the routines of {@link org.zelk.blast.CLBlast} take. Closing the session releases the queue and
 * the context; buffers are released by closing them.
 */
public final class DeviceSession implements AutoCloseable
{
    /** The base name of the helper library, as {@link System#loadLibrary} takes it. */
    public static final String LIBRARY_NAME = "QuarvelinDeviceSession";

    static
    {
        System.loadLibrary(LIBRARY_NAME);
    }

    private final cl_device_id device;
    private final cl_context context;
    private final cl_command_queue queue;

    private DeviceSession(cl_device_id device, cl_context context, cl_command_queue queue)
    {
        this.device = device;
        this.context = context;
        this.queue = queue;
    }

    /** Opens a session on the first platform's default device. */
    public static DeviceSession openDefault()
    {
        cl_device_id device = defaultDevice();
        cl_context context = createContext(device);
        try
        {
            return new DeviceSession(device, context, createQueue(context, device));
        }
        catch (RuntimeException | Error failure)
        {
            releaseContext(context);
            throw failure;
        }
    }

    public cl_device_id device()
    {
        return device;
    }

    public cl_command_queue queue()
    {
        return queue;
    }

    public String deviceName()
    {
        return deviceName(device);
    }

    /** A new device buffer holding a copy of {@code contents}. */
    public DeviceBuffer upload(float[] contents)
    {
        return new DeviceBuffer(createBuffer(context, contents), contents.length);
    }

    /** Waits for all work enqueued so far. */
    public void finish()
    {
        finish(queue);
    }

    /**
     * Waits for the work behind an event that a routine filled in and releases the event; an event
     * object without a handle (the routine enqueued nothing) is left as it is.
     */
    public static void await(cl_event event)
    {
        awaitEvent(event);
    }

    @Override
    public void close()
    {
        try
        {
            releaseQueue(queue);
        }
        finally
        {
            releaseContext(context);
        }
    }

    /** A device buffer of floats; complex data counts two floats an element. */
    public final class DeviceBuffer implements AutoCloseable
    {
        private final cl_mem memory;
        private final int floatCount;

        private DeviceBuffer(cl_mem memory, int floatCount)
        {
            this.memory = memory;
            this.floatCount = floatCount;
        }

        public cl_mem memory()
        {
            return memory;
        }

        /** Reads the whole buffer back, after the work enqueued before on the session's queue. */
        public float[] read()
        {
            float[] contents = new float[floatCount];
            readBuffer(queue, memory, contents);
            return contents;
        }

        @Override
        public void close()
        {
            releaseBuffer(memory);
        }
    }

    private static native cl_device_id defaultDevice();
    private static native String deviceName(cl_device_id device);
    private static native cl_context createContext(cl_device_id device);
    private static native cl_command_queue createQueue(cl_context context, cl_device_id device);
    private static native cl_mem createBuffer(cl_context context, float[] contents);
    private static native void readBuffer(cl_command_queue queue, cl_mem buffer, float[] destination);
    private static native void finish(cl_command_queue queue);
    private static native void awaitEvent(cl_event event);
    private static native void releaseBuffer(cl_mem buffer);
    private static native void releaseQueue(cl_command_queue queue);
    private static native void releaseContext(cl_context context);
}
