// The ten matrix-matrix multiplies end to end: Java objects carrying real OpenCL handles, CLBlast
// on the device, numbers checked against a plain reference; and what comes back in the event.

#include <gtest/gtest.h>

#include "org_zelk_blast_CLBlast.h"

#include "RoutineArgumentTable.h"
#include "RoutineArguments.h"
#include "Routines.h"
#include "TestJvm.h"
#include "TestOpenCL.h"

#include <complex>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
using Complex = std::complex<double>;

// Integer codes that go unchanged into the routine's layout, transpose, side and triangle
// arguments, and that the reference helpers below compare against, so the device call and the
// reference read each case the same way.
constexpr jint kRowMajor = 101;
constexpr jint kColumnMajor = 102;
constexpr jint kNoTranspose = 111;
constexpr jint kTranspose = 112;
constexpr jint kConjugateTranspose = 113;
constexpr jint kUpper = 121;
constexpr jint kLower = 122;
constexpr jint kLeft = 141;
constexpr jint kRight = 142;

// Distinct sizes, offsets and leading dimensions larger than any matrix, so that a swapped pair of
// arguments changes the result.
const std::map<std::string, jlong> kSizes = {
    {"m", 5}, {"n", 4}, {"k", 3},
    {"a_offset", 2}, {"b_offset", 3}, {"c_offset", 1},
    {"a_ld", 9}, {"b_ld", 10}, {"c_ld", 11},
};
// Each buffer holds 160 elements, more than any index the cases reach; for example, row-major C
// ends at 1 + 4*11 + 3 = 48 and the last diagonal element forced real in A is 2 + 4*9 + 4 = 42.
constexpr size_t kBufferElements = 160;

// Host copy of one buffer as complex doubles, whatever the device precision.
std::vector<Complex> toComplex(const std::vector<unsigned char>& bytes, ElementType type)
{
    // For complex types, parts[1] is read as the imaginary part, so one element of
    // elementBytes(type) bytes covers both parts. Trailing bytes short of a whole element are
    // dropped.
    std::vector<Complex> values(bytes.size() / elementBytes(type));
    for (size_t i = 0; i < values.size(); ++i)
    {
        const unsigned char* element = bytes.data() + i * elementBytes(type);
        // Double types are read as doubles and single types as floats. Real types get a zero
        // imaginary part, so device results and the reference are compared in one representation.
        if (!isSingle(type))
        {
            const auto* parts = reinterpret_cast<const double*>(element);
            values[i] = {parts[0], isComplex(type) ? parts[1] : 0.0};
        }
        else
        {
            const auto* parts = reinterpret_cast<const float*>(element);
            values[i] = {parts[0], isComplex(type) ? parts[1] : 0.0f};
        }
    }
    return values;
}

// The inverse of toComplex. The imaginary part is written only for complex types, and single
// precision narrows each part to float, so a round trip through both can change a value.
std::vector<unsigned char> fromComplex(const std::vector<Complex>& values, ElementType type)
{
    std::vector<unsigned char> bytes(values.size() * elementBytes(type));
    for (size_t i = 0; i < values.size(); ++i)
    {
        unsigned char* element = bytes.data() + i * elementBytes(type);
        if (!isSingle(type))
        {
            auto* parts = reinterpret_cast<double*>(element);
            parts[0] = values[i].real();
            if (isComplex(type)) parts[1] = values[i].imag();
        }
        else
        {
            auto* parts = reinterpret_cast<float*>(element);
            parts[0] = static_cast<float>(values[i].real());
            if (isComplex(type)) parts[1] = static_cast<float>(values[i].imag());
        }
    }
    return bytes;
}

// A stored matrix: element (row, column) of a matrix kept at an offset with a leading dimension.
struct Stored
{
    // Holds a reference to the caller's vector, so a Stored must not outlive the values it reads.
    const std::vector<Complex>& values;
    jint layout;
    size_t offset;
    size_t ld;

    // Row-major reads offset + row*ld + column, and column-major reads offset + column*ld + row.
    // For example, with offset 2 and ld 9, element (1, 3) sits at 14 row-major and at 2 + 27 + 1 =
    // 30 column-major.
    Complex operator()(size_t row, size_t column) const
    {
        return values[offset + (layout == kRowMajor ? row * ld + column : column * ld + row)];
    }
};

// op(matrix)(row, column). Any code other than kNoTranspose swaps the indices into storage, and
// only kConjugateTranspose also conjugates the value.
Complex applyTranspose(const Stored& matrix, jint transpose, size_t row, size_t column)
{
    if (transpose == kNoTranspose) return matrix(row, column);
    const Complex value = matrix(column, row);
    return transpose == kConjugateTranspose ? std::conj(value) : value;
}

// The full symmetric or Hermitian matrix that the named triangle of a stored one stands for.
Complex fromTriangle(const Stored& matrix, jint triangle, bool hermitian, size_t row, size_t column)
{
    // The diagonal counts as stored for both triangles. Any code other than kUpper is read as the
    // lower triangle, and the other half is read mirrored, conjugated when hermitian.
    const bool stored = triangle == kUpper ? row <= column : row >= column;
    if (stored) return matrix(row, column);
    const Complex mirrored = matrix(column, row);
    return hermitian ? std::conj(mirrored) : mirrored;
}

// One parameterised case: a routine name and three integer codes whose meaning depends on the
// routine.
struct MultiplyCase
{
    std::string routine;
    jint layout;
    jint first;   // a_transpose for gemm, side for symm and hemm
    jint second;  // b_transpose for gemm, triangle for symm and hemm
};

// Lets gtest print a case readably in failure messages instead of dumping its bytes.
void PrintTo(const MultiplyCase& testCase, std::ostream* out)
{
    *out << testCase.routine << "(layout " << testCase.layout << ", " << testCase.first << ", " << testCase.second << ")";
}

// The test name drops the seven-character "CLBlast" prefix and appends the codes; for example,
// CLBlastDgemm, row-major, transpose, conjugate transpose gives "Dgemm_101_112_113".
std::string describe(const testing::TestParamInfo<MultiplyCase>& info)
{
    return info.param.routine.substr(7) + "_" + std::to_string(info.param.layout) + "_"
        + std::to_string(info.param.first) + "_" + std::to_string(info.param.second);
}

// 4 gemm routines × 2 layouts × 3 × 3 transposes give 72 cases, and 6 symm/hemm routines × 2
// layouts × 2 sides × 2 triangles give 48, so 120 cases cover the ten routines.
std::vector<MultiplyCase> multiplyCases()
{
    std::vector<MultiplyCase> cases;
    for (const char* gemm : {"CLBlastSgemm", "CLBlastDgemm", "CLBlastCgemm", "CLBlastZgemm"})
        for (jint layout : {kRowMajor, kColumnMajor})
            for (jint transposeA : {kNoTranspose, kTranspose, kConjugateTranspose})
                for (jint transposeB : {kNoTranspose, kTranspose, kConjugateTranspose})
                    cases.push_back({gemm, layout, transposeA, transposeB});
    for (const char* symmetric : {"CLBlastSsymm", "CLBlastDsymm", "CLBlastCsymm", "CLBlastZsymm", "CLBlastChemm", "CLBlastZhemm"})
        for (jint layout : {kRowMajor, kColumnMajor})
            for (jint side : {kLeft, kRight})
                for (jint triangle : {kUpper, kLower})
                    cases.push_back({symmetric, layout, side, triangle});
    return cases;
}

// Gemm computes alpha*op(A)*op(B) + beta*C. Symm and hemm compute alpha*A*B + beta*C on the left
// and alpha*B*A + beta*C on the right, with A the full matrix rebuilt from its triangle. Only the
// m×n window of C is replaced, so every element outside it must come back unchanged.
std::vector<Complex> reference(const MultiplyCase& testCase, Complex alpha, Complex beta, const std::vector<Complex>& a,
                               const std::vector<Complex>& b, std::vector<Complex> c)
{
    const size_t m = kSizes.at("m"), n = kSizes.at("n"), k = kSizes.at("k");
    const Stored storedA{a, testCase.layout, static_cast<size_t>(kSizes.at("a_offset")), static_cast<size_t>(kSizes.at("a_ld"))};
    const Stored storedB{b, testCase.layout, static_cast<size_t>(kSizes.at("b_offset")), static_cast<size_t>(kSizes.at("b_ld"))};
    const Stored storedC{c, testCase.layout, static_cast<size_t>(kSizes.at("c_offset")), static_cast<size_t>(kSizes.at("c_ld"))};
    // The kind of routine is chosen by name; any routine without "gemm" in its name takes the symm
    // path, and "hemm" also turns on the conjugated mirror.
    const bool isGemm = testCase.routine.find("gemm") != std::string::npos;
    const bool hermitian = testCase.routine.find("hemm") != std::string::npos;
    std::vector<Complex> result = c;
    for (size_t row = 0; row < m; ++row)
    {
        for (size_t column = 0; column < n; ++column)
        {
            Complex sum = 0;
            if (isGemm)
            {
                for (size_t inner = 0; inner < k; ++inner)
                    sum += applyTranspose(storedA, testCase.first, row, inner) * applyTranspose(storedB, testCase.second, inner, column);
            }
            else if (testCase.first == kLeft)
            {
                // On the left side, A is m×m and multiplies B from the left.
                for (size_t inner = 0; inner < m; ++inner)
                    sum += fromTriangle(storedA, testCase.second, hermitian, row, inner) * storedB(inner, column);
            }
            else
            {
                // On the right side, A is n×n and multiplies B from the right.
                for (size_t inner = 0; inner < n; ++inner)
                    sum += storedB(row, inner) * fromTriangle(storedA, testCase.second, hermitian, inner, column);
            }
            // This is the same position that Stored computes, needed here as a writable index into
            // result. Reads go through storedC, which sees the unchanged copy c, so no written
            // element feeds a later one.
            const size_t at = storedC.offset + (testCase.layout == kRowMajor ? row * storedC.ld + column : column * storedC.ld + row);
            result[at] = alpha * sum + beta * storedC(row, column);
        }
    }
    return result;
}

std::vector<Complex> randomValues(ElementType type, unsigned seed, bool realDiagonalFriendly)
{
    // A fixed seed per buffer (11, 22 and 33 at the call site) gives each case the same data on
    // every run. Complex types draw two numbers per element and real types one.
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> distribution(-1.0, 1.0);
    std::vector<Complex> values(kBufferElements);
    for (Complex& value : values)
    {
        value = {distribution(generator), isComplex(type) ? distribution(generator) : 0.0};
    }
    // A Hermitian matrix has a real diagonal; keeping every element that may land on it real
    // avoids depending on how CLBlast treats an imaginary diagonal.
    if (realDiagonalFriendly)
    {
        const size_t offset = kSizes.at("a_offset"), ld = kSizes.at("a_ld");
        // offset + i*ld + i is the diagonal in either layout. Five entries cover m, the largest
        // square A gets (m×m on the left side); for example, i = 4 gives 2 + 36 + 4 = 42.
        for (size_t i = 0; i < 5; ++i) values[offset + i * ld + i] = values[offset + i * ld + i].real();
    }
    return values;
}

class MatrixMatrixTest : public testing::TestWithParam<MultiplyCase>
{
};

TEST_P(MatrixMatrixTest, MatchesPlainReference)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    const MultiplyCase& testCase = GetParam();
    const Routine& routine = routineNamed(testCase.routine);
    const ElementType type = elementTypeOf(testCase.routine);
    const bool hermitian = testCase.routine.find("hemm") != std::string::npos;

    // For complex types, alpha and beta have nonzero imaginary parts, so a swapped or lost
    // imaginary part changes the result; real types keep them at zero.
    const Complex alpha = isComplex(type) ? Complex{0.75, -0.5} : Complex{0.75, 0};
    const Complex beta = isComplex(type) ? Complex{-0.25, 1.25} : Complex{-0.25, 0};
    const auto a = randomValues(type, 11, hermitian);
    const auto b = randomValues(type, 22, false);
    const auto c = randomValues(type, 33, false);
    // Each device buffer is filled with the host values converted to the device precision,
    // kBufferElements * elementBytes(type) bytes, which is exactly fromComplex's length.
    const std::map<std::string, DeviceBuffer> buffers = [&] {
        std::map<std::string, DeviceBuffer> made;
        for (const auto& [name, values] : {std::pair{"a_buffer", &a}, {"b_buffer", &b}, {"c_buffer", &c}})
            made.emplace(name, DeviceBuffer(fromComplex(*values, type).data(), kBufferElements * elementBytes(type)));
        return made;
    }();

    // Arguments are gathered by name and then laid out in the order of routine.parameters, so one
    // table serves both the gemm and the symm/hemm signatures.
    std::map<std::string, NativeValue> byName;
    for (const auto& [name, size] : kSizes) byName[name].integer = size;
    byName["layout"].integer = testCase.layout;
    // first becomes side when the routine has a "side" parameter and a_transpose otherwise; second
    // likewise becomes triangle or b_transpose.
    byName[routine.hasParameter("side") ? "side" : "a_transpose"].integer = testCase.first;
    byName[routine.hasParameter("triangle") ? "triangle" : "b_transpose"].integer = testCase.second;
    byName["alpha"] = NativeValue{0, alpha.real(), alpha.imag(), nullptr};
    byName["beta"] = NativeValue{0, beta.real(), beta.imag(), nullptr};
    for (const auto& [name, buffer] : buffers) byName[name].pointer = buffer.handle();
    byName["queue"].pointer = testDevice().queue;
    std::vector<NativeValue> values;
    for (const std::string& parameter : routine.parameters) values.push_back(byName[parameter]);
    RoutineCall call(env, routine, values);

    // The call must succeed, leave no exception pending and hand back an event before finishJava;
    // the buffers are read only after that.
    ASSERT_EQ(call.throughJava(), CL_SUCCESS);
    expectNoPendingException(env, testCase.routine.c_str());
    ASSERT_NE(call.javaEventPointer(), 0) << "the event of the enqueued work comes back in the Java event";
    call.finishJava();

    const auto expected = reference(testCase, alpha, beta, a, b, c);
    const auto actual = toComplex(buffers.at("c_buffer").read(), type);
    // The tolerance is per precision: 1e-12 for double and 1e-5 for single.
    const double tolerance = !isSingle(type) ? 1e-12 : 1e-5;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(actual[i].real(), expected[i].real(), tolerance) << "element " << i;
        EXPECT_NEAR(actual[i].imag(), expected[i].imag(), tolerance) << "element " << i;
    }
    // A is compared with its round trip through the device precision, because a single-precision
    // upload has already rounded it.
    EXPECT_EQ(toComplex(buffers.at("a_buffer").read(), type), toComplex(fromComplex(a, type), type)) << "A is only read";
}

INSTANTIATE_TEST_SUITE_P(AllTen, MatrixMatrixTest, testing::ValuesIn(multiplyCases()), describe);

// An IllegalStateException is already pending and a_buffer is null. The call must return
// BINDING_FAILURE and leave that same exception, message included, still pending.
TEST(NullCheck, AnExceptionAlreadyPendingStaysAndTheCallStillFails)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    const Routine& routine = routineNamed("CLBlastSgemm");
    std::vector<jvalue> arguments = zeroHandleArguments(env, routine);
    arguments[parameterIndex(routine, "a_buffer")].l = nullptr;
    jclass illegalState = env->FindClass("java/lang/IllegalStateException");
    env->ThrowNew(illegalState, "pending before the call");
    const jint status = routine.callExported(env, clblastClass(), arguments);
    const PendingException pending = takePendingException(env);
    EXPECT_EQ(status, BINDING_FAILURE);
    EXPECT_EQ(pending.className, "java.lang.IllegalStateException");
    EXPECT_EQ(pending.message, "pending before the call");
}
}
