// Every BLAS routine through Java computes what the same CLBlast call computes directly, to the
// byte, in several configurations; a few routines are also checked against a plain computation.

#include <gtest/gtest.h>

#include "RoutineArgumentTable.h"
#include "Routines.h"
#include "TestJvm.h"
#include "TestOpenCL.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// The buffers each kind of routine writes; the others it only reads.
const std::set<std::string>& writtenBuffers(const std::string& stem)
{
    static const std::map<std::string, std::set<std::string>> written = {
        {"gemm", {"c_buffer"}}, {"symm", {"c_buffer"}}, {"hemm", {"c_buffer"}},
        {"rotg", {"sa_buffer", "sb_buffer", "sc_buffer", "ss_buffer"}},
        {"rotmg", {"sd1_buffer", "sd2_buffer", "sx1_buffer", "sparam_buffer"}},
        {"rot", {"x_buffer", "y_buffer"}}, {"rotm", {"x_buffer", "y_buffer"}}, {"swap", {"x_buffer", "y_buffer"}},
        {"scal", {"x_buffer"}}, {"copy", {"y_buffer"}}, {"axpy", {"y_buffer"}},
        {"dot", {"dot_buffer"}}, {"dotu", {"dot_buffer"}}, {"dotc", {"dot_buffer"}},
        {"nrm2", {"nrm2_buffer"}}, {"asum", {"asum_buffer"}}, {"sum", {"sum_buffer"}},
        {"iamax", {"imax_buffer"}}, {"imax", {"imax_buffer"}}, {"imin", {"imin_buffer"}},
        {"gemv", {"y_buffer"}}, {"gbmv", {"y_buffer"}}, {"hemv", {"y_buffer"}}, {"hbmv", {"y_buffer"}},
        {"hpmv", {"y_buffer"}}, {"symv", {"y_buffer"}}, {"sbmv", {"y_buffer"}}, {"spmv", {"y_buffer"}},
        {"trmv", {"x_buffer"}}, {"tbmv", {"x_buffer"}}, {"tpmv", {"x_buffer"}},
        {"trsv", {"x_buffer"}}, {"tbsv", {"x_buffer"}}, {"tpsv", {"x_buffer"}},
        {"ger", {"a_buffer"}}, {"geru", {"a_buffer"}}, {"gerc", {"a_buffer"}}, {"her", {"a_buffer"}},
        {"hpr", {"ap_buffer"}}, {"her2", {"a_buffer"}}, {"hpr2", {"ap_buffer"}}, {"syr", {"a_buffer"}},
        {"spr", {"ap_buffer"}}, {"syr2", {"a_buffer"}}, {"spr2", {"ap_buffer"}},
        {"syrk", {"c_buffer"}}, {"herk", {"c_buffer"}}, {"syr2k", {"c_buffer"}}, {"her2k", {"c_buffer"}},
        {"trmm", {"b_buffer"}}, {"trsm", {"b_buffer"}}, {"omatcopy", {"b_buffer"}}};
    return written.at(stem);
}

// CLBlast's status with valid arguments.
CLBlastStatusCode expectedStatus(const std::string& stem)
{
    // With valid table arguments, only the unimplemented stems are expected to fail, with
    // CLBlastNotImplemented.
    return isUnimplementedInCLBlast(stem) ? CLBlastNotImplemented : CLBlastSuccess;
}

template <typename Component>
bool allFinite(const std::vector<unsigned char>& bytes)
{
    // Reads the raw bytes as float or double components, so a complex element is checked one
    // component at a time. Trailing bytes too few to fill a component are ignored.
    const auto* first = reinterpret_cast<const Component*>(bytes.data());
    return std::all_of(first, first + bytes.size() / sizeof(Component), [](Component c) { return std::isfinite(c); });
}

bool allFinite(ElementType type, const std::vector<unsigned char>& bytes)
{
    return isSingle(type) ? allFinite<float>(bytes) : allFinite<double>(bytes);
}

struct EqualityCase
{
    std::string routine;
    size_t configuration;
};

// One case for each routine and configuration. The two cache-control routines are left out.
std::vector<EqualityCase> equalityCases()
{
    std::vector<EqualityCase> cases;
    for (const Routine& routine : allRoutines())
    {
        if (routine.name == "CLBlastClearCache" || routine.name == "CLBlastFillCache") continue;
        for (size_t configuration = 0; configuration < configurations().size(); ++configuration)
        {
            cases.push_back({routine.name, configuration});
        }
    }
    return cases;
}

void PrintTo(const EqualityCase& equalityCase, std::ostream* out)
{
    *out << equalityCase.routine << " in " << configurations()[equalityCase.configuration].name;
}

class EqualityTest : public testing::TestWithParam<EqualityCase>
{
};

TEST_P(EqualityTest, JavaCallWritesWhatTheDirectCallWrites)
{
    const Routine& routine = routineNamed(GetParam().routine);
    const Configuration& configuration = configurations()[GetParam().configuration];
    const std::string stem = routineStem(routine.name);
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    // The Java call and the direct call each write into their own buffer set. The byte-for-byte
    // comparison below only holds if both sets start with the same contents.
    const BufferSet javaBuffers(routine);
    const BufferSet directBuffers(routine);
    RoutineCall javaCall(env, routine, validArguments(routine, configuration, javaBuffers));
    RoutineCall directCall(env, routine, validArguments(routine, configuration, directBuffers));

    // The pending-exception check follows the Java call at once, before any further JNI work runs
    // with an exception pending.
    const jint javaStatus = javaCall.throughJava();
    expectNoPendingException(env, routine.name.c_str());
    const CLBlastStatusCode directStatus = directCall.direct();
    EXPECT_EQ(javaStatus, directStatus);
    // ASSERT stops the test here when CLBlast itself disagrees with the expected status. The
    // buffer checks below would then mean nothing.
    ASSERT_EQ(directStatus, expectedStatus(stem));

    const bool succeeded = directStatus == CLBlastSuccess;
    if (succeeded)
    {
        // On success the event must be a real one, neither zero nor the untouched sentinel. Both
        // calls are waited on before their buffers are read.
        EXPECT_NE(javaCall.javaEventPointer(), 0);
        EXPECT_NE(javaCall.javaEventPointer(), EVENT_SENTINEL);
        EXPECT_NO_THROW(javaCall.finishJava());
        EXPECT_NO_THROW(directCall.finishDirect());
    }
    else
    {
        // On failure the Java event field must carry the same handle bits that the direct call
        // left in its event.
        EXPECT_EQ(javaCall.javaEventPointer(), handleBits(directCall.directEvent()));
    }

    // Collects the buffers whose bytes differ from their initial contents. This set must equal the
    // routine's written buffers on success, and be empty on failure.
    std::set<std::string> changed;
    for (const std::string& buffer : javaBuffers.names())
    {
        const std::vector<unsigned char> throughJava = javaBuffers.read(buffer);
        EXPECT_EQ(throughJava, directBuffers.read(buffer)) << buffer;
        EXPECT_TRUE(allFinite(javaBuffers.type(), throughJava)) << buffer;
        if (throughJava != javaBuffers.initial(buffer)) changed.insert(buffer);
    }
    EXPECT_EQ(changed, succeeded ? writtenBuffers(stem) : std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(AllRoutines, EqualityTest, testing::ValuesIn(equalityCases()),
                         [](const testing::TestParamInfo<EqualityCase>& info) {
                             return info.param.routine + "_" + configurations()[info.param.configuration].name;
                         });

// The reference computations below run the routines with the same table of arguments and compare
// whole buffers, so elements outside the vectors and matrices must keep their values too.

const Configuration& configurationNamed(const std::string& name)
{
    // A linear search by name. An unknown name throws std::logic_error, so a renamed configuration
    // makes the tests fail instead of silently checking another one.
    for (const Configuration& configuration : configurations())
    {
        if (name == configuration.name) return configuration;
    }
    throw std::logic_error("no configuration " + name);
}

// Runs a routine through Java with the table's arguments and waits for it.
BufferSet runThroughJava(const std::string& name, const Configuration& configuration)
{
    const Routine& routine = routineNamed(name);
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    BufferSet buffers(routine);
    RoutineCall call(env, routine, validArguments(routine, configuration, buffers));
    // A status other than success is recorded but does not stop the run. finishJava still waits,
    // so the returned buffers hold the final results.
    EXPECT_EQ(call.throughJava(), CLBlastSuccess) << name;
    expectNoPendingException(env, name.c_str());
    call.finishJava();
    return buffers;
}

template <typename T>
std::vector<T> elementsOf(const std::vector<unsigned char>& bytes)
{
    // The byte count is rounded down to whole elements. The bytes are copied into properly typed
    // storage instead of being read through a cast pointer.
    std::vector<T> elements(bytes.size() / sizeof(T));
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(elements.size() * sizeof(T)),
              reinterpret_cast<unsigned char*>(elements.data()));
    return elements;
}

template <typename T>
std::vector<T> initialOf(const BufferSet& buffers, const std::string& buffer)
{
    return elementsOf<T>(buffers.initial(buffer));
}

template <typename T>
std::vector<T> resultOf(const BufferSet& buffers, const std::string& buffer)
{
    return elementsOf<T>(buffers.read(buffer));
}

size_t at(const std::string& offset) { return static_cast<size_t>(sizeArgument(offset)); }

size_t vectorIndex(const char* vector, size_t element)
{
    const std::string name(vector);
    // Strided position: offset plus element times increment. For instance, offset 3 and increment
    // 2 put element 4 at index 11.
    return at(name + "_offset") + element * at(name + "_inc");
}

size_t matrixIndex(const Configuration& configuration, const char* matrix, size_t row, size_t column)
{
    const std::string name(matrix);
    const size_t ld = at(name + "_ld");
    // Row-major storage steps ld per row; column-major steps ld per column. With ld 5, row 1 and
    // column 2 sit at 7 in row-major and at 11 in column-major, each before the offset is added.
    const size_t major = configuration.layout == CLBlastLayoutRowMajor ? row * ld + column : column * ld + row;
    return at(name + "_offset") + major;
}

template <typename T>
double tolerance()
{
    // The tolerance is chosen by sizeof(T) alone: 1e-4 when T has the size of float or of
    // std::complex<float>, 1e-11 otherwise.
    return sizeof(T) == sizeof(float) || sizeof(T) == sizeof(std::complex<float>) ? 1e-4 : 1e-11;
}

template <typename T>
void expectClose(const std::vector<T>& actual, const std::vector<T>& expected, const char* what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t index = 0; index < actual.size(); ++index)
    {
        // The bound is absolute for magnitudes below 1 and relative above. Under the 1e-4
        // tolerance, an expected 200 allows an error of 0.02.
        const double scale = std::max(1.0, static_cast<double>(std::abs(expected[index])));
        // ASSERT stops at the first element out of bounds, so each failure reports a single
        // element.
        ASSERT_LE(std::abs(actual[index] - expected[index]), tolerance<T>() * scale)
            << what << " at element " << index << ": " << actual[index] << " instead of " << expected[index];
    }
}

template <typename T>
T alpha()
{
    // Builds the full complex alpha from the table. realScalar, by contrast, takes only the real
    // part.
    return T(scalarArgument("alpha").real, scalarArgument("alpha").imaginary);
}

template <typename T>
T realScalar(const char* name)
{
    return static_cast<T>(scalarArgument(name).real);
}

// The table's sizes are read once and shared by all the reference computations below.
const size_t m = at("m");
const size_t n = at("n");
const size_t k = at("k");

TEST(ReferenceTest, SaxpyAddsTheScaledStridedVector)
{
    const BufferSet buffers = runThroughJava("CLBlastSaxpy", configurationNamed("RowMajorUpperLeft"));
    const auto x = initialOf<float>(buffers, "x_buffer");
    auto expected = initialOf<float>(buffers, "y_buffer");
    for (size_t i = 0; i < n; ++i)
    {
        // Only the n strided elements of y change. Every other element keeps its initial value, so
        // the whole-buffer comparison also checks that nothing else was written.
        expected[vectorIndex("y", i)] += realScalar<float>("alpha") * x[vectorIndex("x", i)];
    }
    expectClose(resultOf<float>(buffers, "y_buffer"), expected, "y");
}

TEST(ReferenceTest, ZdotcConjugatesX)
{
    using Complex = std::complex<double>;
    const BufferSet buffers = runThroughJava("CLBlastZdotc", configurationNamed("RowMajorUpperLeft"));
    const auto x = initialOf<Complex>(buffers, "x_buffer");
    const auto y = initialOf<Complex>(buffers, "y_buffer");
    auto expected = initialOf<Complex>(buffers, "dot_buffer");
    Complex dot = 0;
    for (size_t i = 0; i < n; ++i)
    {
        // Zdotc conjugates x, not y, before multiplying.
        dot += std::conj(x[vectorIndex("x", i)]) * y[vectorIndex("y", i)];
    }
    // Only the element at dot_offset receives the result; the rest of the buffer must stay as it
    // was.
    expected[at("dot_offset")] = dot;
    expectClose(resultOf<Complex>(buffers, "dot_buffer"), expected, "dot");
}

TEST(ReferenceTest, Dnrm2IsTheEuclideanNorm)
{
    const BufferSet buffers = runThroughJava("CLBlastDnrm2", configurationNamed("RowMajorUpperLeft"));
    const auto x = initialOf<double>(buffers, "x_buffer");
    auto expected = initialOf<double>(buffers, "nrm2_buffer");
    double squares = 0;
    for (size_t i = 0; i < n; ++i)
    {
        squares += x[vectorIndex("x", i)] * x[vectorIndex("x", i)];
    }
    // Only the element at nrm2_offset receives the norm.
    expected[at("nrm2_offset")] = std::sqrt(squares);
    expectClose(resultOf<double>(buffers, "nrm2_buffer"), expected, "nrm2");
}

// y := alpha·M·x + beta·y over the table's vectors, for a rows × columns matrix M given by element.
template <typename T, typename Element>
void expectMatrixVectorProduct(const BufferSet& buffers, size_t rows, size_t columns, Element element)
{
    const auto x = initialOf<T>(buffers, "x_buffer");
    auto expected = initialOf<T>(buffers, "y_buffer");
    for (size_t row = 0; row < rows; ++row)
    {
        T product = 0;
        for (size_t column = 0; column < columns; ++column)
        {
            // The caller's element function decides how M is read from A: transposed, mirrored and
            // so on.
            product += element(row, column) * x[vectorIndex("x", column)];
        }
        T& y = expected[vectorIndex("y", row)];
        // alpha and beta enter here through their real parts only.
        y = realScalar<T>("alpha") * product + realScalar<T>("beta") * y;
    }
    expectClose(resultOf<T>(buffers, "y_buffer"), expected, "y");
}

TEST(ReferenceTest, DgemvWithTransposeMultipliesByTheTransposedMatrix)
{
    const Configuration& configuration = configurationNamed("ColMajorTransposedLowerRightUnit");
    ASSERT_EQ(configuration.aTranspose, CLBlastTransposeYes);
    const BufferSet buffers = runThroughJava("CLBlastDgemv", configuration);
    const auto a = initialOf<double>(buffers, "a_buffer");
    // Transposed, M has n rows and m columns, and its element (row, column) is A's stored element
    // (column, row).
    expectMatrixVectorProduct<double>(buffers, n, m, [&](size_t row, size_t column) {
        return a[matrixIndex(configuration, "a", column, row)];
    });
}

TEST(ReferenceTest, SsymvReadsOnlyTheLowerTriangle)
{
    const Configuration& configuration = configurationNamed("ColMajorTransposedLowerRightUnit");
    ASSERT_EQ(configuration.triangle, CLBlastTriangleLower);
    const BufferSet buffers = runThroughJava("CLBlastSsymv", configuration);
    const auto a = initialOf<float>(buffers, "a_buffer");
    expectMatrixVectorProduct<float>(buffers, n, n, [&](size_t row, size_t column) {
        // Values above the diagonal are replaced by their mirror below it. Whatever A stores in
        // its upper part therefore cannot affect the expected result.
        return row >= column ? a[matrixIndex(configuration, "a", row, column)]
                             : a[matrixIndex(configuration, "a", column, row)];
    });
}

TEST(ReferenceTest, CtrmvWithConjugateTransposeOfTheUpperTriangle)
{
    using Complex = std::complex<float>;
    const Configuration& configuration = configurationNamed("RowMajorConjugatedUpperLeft");
    ASSERT_EQ(configuration.aTranspose, CLBlastTransposeConjugate);
    ASSERT_EQ(configuration.triangle, CLBlastTriangleUpper);
    ASSERT_EQ(configuration.diagonal, CLBlastDiagonalNonUnit);
    const BufferSet buffers = runThroughJava("CLBlastCtrmv", configuration);
    const auto a = initialOf<Complex>(buffers, "a_buffer");
    const auto x = initialOf<Complex>(buffers, "x_buffer");
    // Expected starts as x, so elements outside the vector keep their values. The products use the
    // const initial x, not the values being overwritten.
    auto expected = x;
    for (size_t row = 0; row < n; ++row)
    {
        Complex product = 0;
        // Element (row, column) of the conjugate transpose is conj(A(column, row)). That element
        // lies in A's upper triangle only when column <= row, so the loop stops at the diagonal.
        for (size_t column = 0; column <= row; ++column)
        {
            product += std::conj(a[matrixIndex(configuration, "a", column, row)]) * x[vectorIndex("x", column)];
        }
        expected[vectorIndex("x", row)] = product;
    }
    expectClose(resultOf<Complex>(buffers, "x_buffer"), expected, "x");
}

// Zherk updates the upper triangle of C with alpha·op(A)·op(A)ᴴ + beta·C, real alpha and beta.
void checkZherk(const Configuration& configuration)
{
    using Complex = std::complex<double>;
    const BufferSet buffers = runThroughJava("CLBlastZherk", configuration);
    const auto a = initialOf<Complex>(buffers, "a_buffer");
    const bool conjugated = configuration.aTranspose == CLBlastTransposeConjugate;
    // With conjugation, op(A) at (row, column) is conj(A(column, row)). Otherwise it is A as
    // stored. Any other transpose value is treated as no transpose.
    const auto opA = [&](size_t row, size_t column) {
        return conjugated ? std::conj(a[matrixIndex(configuration, "a", column, row)])
                          : a[matrixIndex(configuration, "a", row, column)];
    };
    auto expected = initialOf<Complex>(buffers, "c_buffer");
    for (size_t row = 0; row < n; ++row)
    {
        // Only the upper triangle is computed, so every element below the diagonal must come back
        // as it was.
        for (size_t column = row; column < n; ++column)
        {
            Complex product = 0;
            for (size_t inner = 0; inner < k; ++inner)
            {
                // Element (row, column) of op(A)·op(A)ᴴ is the sum over inner of op(A)(row, inner)
                // times conj(op(A)(column, inner)).
                product += opA(row, inner) * std::conj(opA(column, inner));
            }
            Complex& c = expected[matrixIndex(configuration, "c", row, column)];
            c = realScalar<double>("alpha") * product + realScalar<double>("beta") * c;
            // The diagonal of a Hermitian result is real, so its imaginary part is forced to zero.
            if (row == column) c.imag(0);
        }
    }
    expectClose(resultOf<Complex>(buffers, "c_buffer"), expected, "c");
}

TEST(ReferenceTest, ZherkUpperWithoutTranspose)
{
    // checkZherk only fills the upper triangle, so the configuration's triangle is asserted first.
    ASSERT_EQ(configurationNamed("RowMajorUpperLeft").triangle, CLBlastTriangleUpper);
    checkZherk(configurationNamed("RowMajorUpperLeft"));
}

TEST(ReferenceTest, ZherkUpperWithConjugateTranspose)
{
    ASSERT_EQ(configurationNamed("RowMajorConjugatedUpperLeft").triangle, CLBlastTriangleUpper);
    checkZherk(configurationNamed("RowMajorConjugatedUpperLeft"));
}

// Dtrsm leaves X in B; multiplying it back by op(A) on the configuration's side must give alpha·B.
void checkDtrsm(const Configuration& configuration)
{
    const BufferSet buffers = runThroughJava("CLBlastDtrsm", configuration);
    const auto a = initialOf<double>(buffers, "a_buffer");
    const auto b = initialOf<double>(buffers, "b_buffer");
    const auto x = resultOf<double>(buffers, "b_buffer");
    const bool left = configuration.side == CLBlastSideLeft;
    const bool upper = configuration.triangle == CLBlastTriangleUpper;
    const bool transposed = configuration.aTranspose != CLBlastTransposeNo;
    // A unit diagonal reads as 1. Entries outside the triangle read as 0, so whatever A stores
    // there is ignored.
    const auto opA = [&](size_t row, size_t column) {
        const size_t storedRow = transposed ? column : row;
        const size_t storedColumn = transposed ? row : column;
        if (storedRow == storedColumn && configuration.diagonal == CLBlastDiagonalUnit) return 1.0;
        const bool inTriangle = upper ? storedRow <= storedColumn : storedRow >= storedColumn;
        return inTriangle ? a[matrixIndex(configuration, "a", storedRow, storedColumn)] : 0.0;
    };
    auto multipliedBack = x;
    auto expected = b;
    for (size_t row = 0; row < m; ++row)
    {
        for (size_t column = 0; column < n; ++column)
        {
            double product = 0;
            // The inner dimension is m when A is on the left, since A is then m × m. It is n when
            // A is on the right.
            for (size_t inner = 0; inner < (left ? m : n); ++inner)
            {
                product += left ? opA(row, inner) * x[matrixIndex(configuration, "b", inner, column)]
                                : x[matrixIndex(configuration, "b", row, inner)] * opA(inner, column);
            }
            multipliedBack[matrixIndex(configuration, "b", row, column)] = product;
            // Expected is alpha·B at each matrix element. Elements outside the matrix compare the
            // result with the initial B, so they must be left unwritten.
            expected[matrixIndex(configuration, "b", row, column)] *= realScalar<double>("alpha");
        }
    }
    expectClose(multipliedBack, expected, "op(A) times the solution");
}

TEST(ReferenceTest, DtrsmLeftUpper)
{
    const Configuration& configuration = configurationNamed("RowMajorUpperLeft");
    ASSERT_EQ(configuration.side, CLBlastSideLeft);
    checkDtrsm(configuration);
}

TEST(ReferenceTest, DtrsmRightLowerTransposedUnit)
{
    const Configuration& configuration = configurationNamed("ColMajorTransposedLowerRightUnit");
    ASSERT_EQ(configuration.side, CLBlastSideRight);
    checkDtrsm(configuration);
}

TEST(ReferenceTest, ComatcopyWithConjugateTransposeScalesAndConjugates)
{
    using Complex = std::complex<float>;
    const Configuration& configuration = configurationNamed("RowMajorConjugatedUpperLeft");
    ASSERT_EQ(configuration.aTranspose, CLBlastTransposeConjugate);
    const BufferSet buffers = runThroughJava("CLBlastComatcopy", configuration);
    const auto a = initialOf<Complex>(buffers, "a_buffer");
    auto expected = initialOf<Complex>(buffers, "b_buffer");
    for (size_t row = 0; row < m; ++row)
    {
        for (size_t column = 0; column < n; ++column)
        {
            // B is the n × m conjugate transpose, so A's element (row, column), scaled by alpha,
            // lands at B's (column, row).
            expected[matrixIndex(configuration, "b", column, row)] =
                alpha<Complex>() * std::conj(a[matrixIndex(configuration, "a", row, column)]);
        }
    }
    expectClose(resultOf<Complex>(buffers, "b_buffer"), expected, "b");
}
}
