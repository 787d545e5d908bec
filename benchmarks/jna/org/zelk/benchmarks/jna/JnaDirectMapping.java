package org.zelk.benchmarks.jna;

import java.util.List;

import com.sun.jna.Memory;
import com.sun.jna.Native;
import com.sun.jna.NativeLibrary;
import com.sun.jna.Pointer;
import com.sun.jna.Structure;

import org.zelk.benchmarks.ForeignCalls;

/**
 * The stand-in's functions called through JNA direct mapping, as a Java programmer might bind CLBlast
 * without Quarvelin, in the cheapest form that JNA offers: handles as ready-made {@link Pointer}s, the
 * queue and event holders allocated once and reused, and the event read back after each call.
 */
public final class JnaDirectMapping implements ForeignCalls
{
    private static final int ROW_MAJOR = 101;
    private static final int NO_TRANSPOSE = 111;
    private static final long SIZE = 64;

    /** A {@code cl_double2} passed by value. */
    public static final class DoubleComplex extends Structure implements Structure.ByValue
    {
        public double real;
        public double imaginary;

        public DoubleComplex()
        {
        }

        DoubleComplex(double real, double imaginary)
        {
            this.real = real;
            this.imaginary = imaginary;
        }

        @Override
        protected List<String> getFieldOrder()
        {
            return List.of("real", "imaginary");
        }
    }

    private static final class StandIn
    {
        static native int CLBlastSgemm(int layout, int a_transpose, int b_transpose, long m, long n, long k,
            float alpha, Pointer a_buffer, long a_offset, long a_ld, Pointer b_buffer, long b_offset, long b_ld,
            float beta, Pointer c_buffer, long c_offset, long c_ld, Pointer queue, Pointer event);

        static native int CLBlastSaxpy(long n, float alpha, Pointer x_buffer, long x_offset, long x_inc,
            Pointer y_buffer, long y_offset, long y_inc, Pointer queue, Pointer event);

        static native int CLBlastZgemm(int layout, int a_transpose, int b_transpose, long m, long n, long k,
            DoubleComplex alpha, Pointer a_buffer, long a_offset, long a_ld, Pointer b_buffer, long b_offset,
            long b_ld, DoubleComplex beta, Pointer c_buffer, long c_offset, long c_ld, Pointer queue,
            Pointer event);
    }

    private final Pointer a = new Pointer(0x1000);
    private final Pointer b = new Pointer(0x2000);
    private final Pointer c = new Pointer(0x3000);
    private final Memory queue = new Memory(Native.POINTER_SIZE);
    private final Memory event = new Memory(Native.POINTER_SIZE);
    private final DoubleComplex alpha = new DoubleComplex(1.0, 0.0);
    private final DoubleComplex beta = new DoubleComplex(0.0, 0.0);
    private final String library;

    /** Binds the functions of the library file {@code library}. */
    public JnaDirectMapping(String library)
    {
        this.library = library;
        Native.register(StandIn.class, NativeLibrary.getInstance(library));
        queue.setLong(0, 0);
        event.setLong(0, 0);
    }

    @Override
    public String description()
    {
        return "JNA " + Native.VERSION + ", direct mapping onto " + library
            + " (ready-made Pointers, reused holders, event read back)";
    }

    @Override
    public int sgemm(int calls)
    {
        int status = 0;
        for (int call = 0; call < calls; call++)
        {
            status |= StandIn.CLBlastSgemm(ROW_MAJOR, NO_TRANSPOSE, NO_TRANSPOSE, SIZE, SIZE, SIZE, 1.0f, a, 0, SIZE,
                b, 0, SIZE, 0.0f, c, 0, SIZE, queue, event);
            status |= (int) event.getLong(0);
        }
        return status;
    }

    @Override
    public int saxpy(int calls)
    {
        int status = 0;
        for (int call = 0; call < calls; call++)
        {
            status |= StandIn.CLBlastSaxpy(SIZE, 1.0f, a, 0, 1, b, 0, 1, queue, event);
            status |= (int) event.getLong(0);
        }
        return status;
    }

    @Override
    public int zgemm(int calls)
    {
        int status = 0;
        for (int call = 0; call < calls; call++)
        {
            status |= StandIn.CLBlastZgemm(ROW_MAJOR, NO_TRANSPOSE, NO_TRANSPOSE, SIZE, SIZE, SIZE, alpha, a, 0,
                SIZE, b, 0, SIZE, beta, c, 0, SIZE, queue, event);
            status |= (int) event.getLong(0);
        }
        return status;
    }
}
