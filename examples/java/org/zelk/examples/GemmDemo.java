package org.zelk.examples;

import java.util.Arrays;
import java.util.List;
import java.util.Random;

import org.zelk.blast.CLBlast;
import org.zelk.cl_event;

/**
 * Matrix multiplies on the default OpenCL device through Quarvelin, each checked against a plain
 * Java computation. Exits with status 1 when a case fails. {@code --trace} turns on the library's
 * per-call log.
 */
public final class GemmDemo
{
    // CLBlast's enumeration values, as in clblast_c.h.
    static final int ROW_MAJOR = 101;
    static final int COLUMN_MAJOR = 102;
    static final int NO_TRANSPOSE = 111;
    static final int TRANSPOSE = 112;
    static final int CONJUGATE_TRANSPOSE = 113;

    /** Unit roundoff of float arithmetic. */
    private static final double UNIT_ROUNDOFF = Math.scalb(1.0, -24);

    /**
     * A k-term float dot product errs by at most about k·u·Σ|a·b|; the margin covers the scaling by
     * alpha and beta and the extra roundings of complex products.
     */
    private static final double ERROR_BOUND_FACTOR = 4.0;

    /** Written into the buffers outside the matrices, where the routine must neither read nor write. */
    private static final float OUTSIDE_MARKER = 1.0e3f;

    private static final int TIMED_REPEATS = 3;

    private GemmDemo()
    {
    }

    /**
     * Where a matrix lies in its buffer, counted in elements: the stored rows and columns, the
     * offset of the first element and the leading dimension.
     */
    record Storage(int layout, int rows, int columns, int offset, int leadingDimension)
    {
        static Storage of(int layout, int rows, int columns, int offset, int padding)
        {
            return new Storage(layout, rows, columns, offset, (layout == ROW_MAJOR ? columns : rows) + padding);
        }

        int index(int row, int column)
        {
            return offset + (layout == ROW_MAJOR ? row * leadingDimension + column : row + column * leadingDimension);
        }

        int elementCount()
        {
            return offset + (layout == ROW_MAJOR ? rows : columns) * leadingDimension;
        }
    }

    /**
     * One multiply C = alpha·op(A)·op(B) + beta·C. Real cases use only the first part of alpha and
     * beta; all three matrices share the offset and the padding of their leading dimensions.
     */
    record GemmCase(boolean complex, int layout, int aTranspose, int bTranspose, int m, int n, int k, int offset,
                    int padding, float[] alpha, float[] beta)
    {
        int parts()
        {
            return complex ? 2 : 1;
        }

        Storage a()
        {
            return aTranspose == NO_TRANSPOSE ? Storage.of(layout, m, k, offset, padding)
                                              : Storage.of(layout, k, m, offset, padding);
        }

        Storage b()
        {
            return bTranspose == NO_TRANSPOSE ? Storage.of(layout, k, n, offset, padding)
                                              : Storage.of(layout, n, k, offset, padding);
        }

        Storage c()
        {
            return Storage.of(layout, m, n, offset, padding);
        }

        String label()
        {
            String scalars = complex
                ? String.format("alpha=(%s,%s) beta=(%s,%s)", alpha[0], alpha[1], beta[0], beta[1])
                : String.format("alpha=%s beta=%s", alpha[0], beta[0]);
            return String.format("%s %dx%dx%d %s op(A)=%s op(B)=%s offset=%d ld+%d %s", complex ? "CGEMM" : "SGEMM", m,
                n, k, layout == ROW_MAJOR ? "row-major" : "column-major", operation(aTranspose, "A"),
                operation(bTranspose, "B"), offset, padding, scalars);
        }

        private static String operation(int transpose, String name)
        {
            return switch (transpose)
            {
                case NO_TRANSPOSE -> name;
                case TRANSPOSE -> name + "^T";
                default -> name + "^H";
            };
        }
    }

    static List<GemmCase> cases()
    {
        float[] realAlpha = {1.5f, 0f};
        float[] realBeta = {-0.5f, 0f};
        return List.of(
            new GemmCase(false, ROW_MAJOR, NO_TRANSPOSE, NO_TRANSPOSE, 64, 64, 64, 0, 0, realAlpha, realBeta),
            new GemmCase(false, ROW_MAJOR, NO_TRANSPOSE, NO_TRANSPOSE, 256, 256, 256, 0, 0, realAlpha, realBeta),
            new GemmCase(false, ROW_MAJOR, NO_TRANSPOSE, NO_TRANSPOSE, 512, 512, 512, 0, 0, realAlpha, realBeta),
            new GemmCase(false, COLUMN_MAJOR, TRANSPOSE, NO_TRANSPOSE, 100, 70, 130, 3, 5, realAlpha, realBeta),
            new GemmCase(true, ROW_MAJOR, NO_TRANSPOSE, CONJUGATE_TRANSPOSE, 96, 80, 64, 2, 3,
                new float[] {0.5f, -1.25f}, new float[] {2f, 0.75f}));
    }

    public static void main(String[] args)
    {
        if (Arrays.asList(args).contains("--trace"))
        {
            CLBlast.setLogLevelNative(5);
        }
        int failures = 0;
        List<GemmCase> cases = cases();
        try (DeviceSession session = DeviceSession.openDefault())
        {
            System.out.println("Device: " + session.deviceName());
            Random random = new Random(20240611L);
            for (GemmCase gemmCase : cases)
            {
                if (!run(session, gemmCase, random))
                {
                    failures++;
                }
            }
        }
        System.out.println(failures == 0 ? "All " + cases.size() + " cases passed"
                                         : failures + " of " + cases.size() + " cases failed");
        if (failures > 0)
        {
            System.exit(1);
        }
    }

    private static boolean run(DeviceSession session, GemmCase gemmCase, Random random)
    {
        System.out.println(gemmCase.label());
        float[] a = matrixData(gemmCase.a(), gemmCase.parts(), random);
        float[] b = matrixData(gemmCase.b(), gemmCase.parts(), random);
        float[] c = matrixData(gemmCase.c(), gemmCase.parts(), random);
        float[] alpha = gemmCase.alpha().clone();
        float[] beta = gemmCase.beta().clone();
        try (DeviceSession.DeviceBuffer aBuffer = session.upload(a);
             DeviceSession.DeviceBuffer bBuffer = session.upload(b);
             DeviceSession.DeviceBuffer cBuffer = session.upload(c))
        {
            long start = System.nanoTime();
            int status = multiply(session, gemmCase, alpha, beta, aBuffer, bBuffer, cBuffer);
            double firstMillis = (System.nanoTime() - start) / 1e6;
            if (status != 0)
            {
                System.out.println("  FAIL: status " + status);
                return false;
            }
            float[] result = cBuffer.read();

            double fastestMillis = Double.MAX_VALUE;
            for (int repeat = 0; repeat < TIMED_REPEATS; repeat++)
            {
                start = System.nanoTime();
                multiply(session, gemmCase, alpha, beta, aBuffer, bBuffer, cBuffer);
                fastestMillis = Math.min(fastestMillis, (System.nanoTime() - start) / 1e6);
            }
            System.out.printf("  time: first call %.1f ms (includes any kernel build), fastest of %d more %.3f ms%n",
                firstMillis, TIMED_REPEATS, fastestMillis);

            // Not short-circuited: both checks report.
            return check(gemmCase, a, b, c, result) & checkScalarsUnchanged(gemmCase, alpha, beta);
        }
    }

    /** One routine call, waited for through its event. */
    private static int multiply(DeviceSession session, GemmCase gemmCase, float[] alpha, float[] beta,
                                DeviceSession.DeviceBuffer a, DeviceSession.DeviceBuffer b,
                                DeviceSession.DeviceBuffer c)
    {
        cl_event event = new cl_event();
        Storage aStorage = gemmCase.a();
        Storage bStorage = gemmCase.b();
        Storage cStorage = gemmCase.c();
        int status = gemmCase.complex()
            ? CLBlast.CLBlastCgemmNative(gemmCase.layout(), gemmCase.aTranspose(), gemmCase.bTranspose(),
                gemmCase.m(), gemmCase.n(), gemmCase.k(), alpha, a.memory(), aStorage.offset(),
                aStorage.leadingDimension(), b.memory(), bStorage.offset(), bStorage.leadingDimension(), beta,
                c.memory(), cStorage.offset(), cStorage.leadingDimension(), session.queue(), event)
            : CLBlast.CLBlastSgemmNative(gemmCase.layout(), gemmCase.aTranspose(), gemmCase.bTranspose(),
                gemmCase.m(), gemmCase.n(), gemmCase.k(), alpha[0], a.memory(), aStorage.offset(),
                aStorage.leadingDimension(), b.memory(), bStorage.offset(), bStorage.leadingDimension(), beta[0],
                c.memory(), cStorage.offset(), cStorage.leadingDimension(), session.queue(), event);
        DeviceSession.await(event);
        return status;
    }

    /** Random parts in [-1, 1) for the matrix elements, the marker everywhere else. */
    private static float[] matrixData(Storage storage, int parts, Random random)
    {
        float[] data = new float[storage.elementCount() * parts];
        Arrays.fill(data, OUTSIDE_MARKER);
        for (int row = 0; row < storage.rows(); row++)
        {
            for (int column = 0; column < storage.columns(); column++)
            {
                int first = storage.index(row, column) * parts;
                for (int part = 0; part < parts; part++)
                {
                    data[first + part] = random.nextFloat() * 2f - 1f;
                }
            }
        }
        return data;
    }

    /** op(M) as dense row-major real and imaginary parts, in double. */
    private static double[][] operand(float[] data, Storage storage, int transpose, int parts)
    {
        boolean transposed = transpose != NO_TRANSPOSE;
        int rows = transposed ? storage.columns() : storage.rows();
        int columns = transposed ? storage.rows() : storage.columns();
        double sign = transpose == CONJUGATE_TRANSPOSE ? -1.0 : 1.0;
        double[] real = new double[rows * columns];
        double[] imaginary = new double[rows * columns];
        for (int row = 0; row < rows; row++)
        {
            for (int column = 0; column < columns; column++)
            {
                int element = (transposed ? storage.index(column, row) : storage.index(row, column)) * parts;
                real[row * columns + column] = data[element];
                imaginary[row * columns + column] = parts == 2 ? sign * data[element + 1] : 0.0;
            }
        }
        return new double[][] {real, imaginary};
    }

    /** Compares the result with a double-precision computation and the area outside C with its input. */
    private static boolean check(GemmCase gemmCase, float[] a, float[] b, float[] c, float[] result)
    {
        int m = gemmCase.m();
        int n = gemmCase.n();
        int k = gemmCase.k();
        int parts = gemmCase.parts();
        double[][] opA = operand(a, gemmCase.a(), gemmCase.aTranspose(), parts);
        double[][] opB = operand(b, gemmCase.b(), gemmCase.bTranspose(), parts);
        double alphaReal = gemmCase.alpha()[0];
        double alphaImaginary = parts == 2 ? gemmCase.alpha()[1] : 0.0;
        double betaReal = gemmCase.beta()[0];
        double betaImaginary = parts == 2 ? gemmCase.beta()[1] : 0.0;
        double alphaModulus = Math.hypot(alphaReal, alphaImaginary);
        double betaModulus = Math.hypot(betaReal, betaImaginary);

        Storage cStorage = gemmCase.c();
        boolean[] inside = new boolean[c.length];
        double maxError = 0.0;
        double maxScaledError = 0.0;
        for (int i = 0; i < m; i++)
        {
            for (int j = 0; j < n; j++)
            {
                double sumReal = 0.0;
                double sumImaginary = 0.0;
                double magnitude = 0.0;
                for (int p = 0; p < k; p++)
                {
                    double ar = opA[0][i * k + p];
                    double ai = opA[1][i * k + p];
                    double br = opB[0][p * n + j];
                    double bi = opB[1][p * n + j];
                    sumReal += ar * br - ai * bi;
                    sumImaginary += ar * bi + ai * br;
                    magnitude += Math.hypot(ar, ai) * Math.hypot(br, bi);
                }
                int element = cStorage.index(i, j) * parts;
                inside[element] = true;
                double cReal = c[element];
                double cImaginary = 0.0;
                if (parts == 2)
                {
                    inside[element + 1] = true;
                    cImaginary = c[element + 1];
                }
                double expectedReal = alphaReal * sumReal - alphaImaginary * sumImaginary
                    + betaReal * cReal - betaImaginary * cImaginary;
                double expectedImaginary = alphaReal * sumImaginary + alphaImaginary * sumReal
                    + betaReal * cImaginary + betaImaginary * cReal;
                double gotImaginary = parts == 2 ? result[element + 1] : 0.0;
                double error = Math.hypot(result[element] - expectedReal, gotImaginary - expectedImaginary);
                double scale = k * UNIT_ROUNDOFF
                    * (alphaModulus * magnitude + betaModulus * Math.hypot(cReal, cImaginary));
                maxError = Math.max(maxError, error);
                // Math.max keeps a NaN, so a NaN result fails the bound below.
                double scaledError = scale > 0 ? error / scale : (error == 0 ? 0 : Double.POSITIVE_INFINITY);
                maxScaledError = Math.max(maxScaledError, scaledError);
            }
        }
        int changedOutside = 0;
        for (int index = 0; index < c.length; index++)
        {
            if (!inside[index] && Float.compare(result[index], c[index]) != 0)
            {
                changedOutside++;
            }
        }
        boolean pass = maxScaledError <= ERROR_BOUND_FACTOR && changedOutside == 0;
        System.out.printf("  max abs error %.3e, max error / (k*u*|terms|) %.3f (bound %.1f), %d values outside C changed: %s%n",
            maxError, maxScaledError, ERROR_BOUND_FACTOR, changedOutside, pass ? "PASS" : "FAIL");
        return pass;
    }

    /** The binding writes complex scalars back into their arrays: they must come back as they went. */
    private static boolean checkScalarsUnchanged(GemmCase gemmCase, float[] alpha, float[] beta)
    {
        if (Arrays.equals(alpha, gemmCase.alpha()) && Arrays.equals(beta, gemmCase.beta()))
        {
            return true;
        }
        System.out.println("  FAIL: alpha or beta changed to " + Arrays.toString(alpha) + " " + Arrays.toString(beta));
        return false;
    }
}
