// The ten matrix-matrix multiplies end to end: Java objects carrying real OpenCL handles, CLBlast
// on the device, numbers checked against a plain reference; and what comes back in the event.

#include <gtest/gtest.h>

#include "org_zelk_blast_CLBlast.h"

#include "Routines.h"
#include "StdoutCapture.h"
#include "TestJvm.h"
#include "TestOpenCL.h"

#include <cinttypes>
#include <complex>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace
{
using Complex = std::complex<double>;

constexpr jint kRowMajor = 101;
constexpr jint kColumnMajor = 102;
constexpr jint kNoTranspose = 111;
constexpr jint kTranspose = 112;
constexpr jint kConjugateTranspose = 113;
constexpr jint kUpper = 121;
constexpr jint kLower = 122;
constexpr jint kLeft = 141;
constexpr jint kRight = 142;
constexpr jint kBindingFailure = -32786;

// Distinct sizes, offsets and leading dimensions larger than any matrix, so that a swapped pair of
// arguments changes the result.
const std::map<std::string, jlong> kSizes = {
    {"m", 5}, {"n", 4}, {"k", 3},
    {"a_offset", 2}, {"b_offset", 3}, {"c_offset", 1},
    {"a_ld", 9}, {"b_ld", 10}, {"c_ld", 11},
};
constexpr size_t kBufferElements = 160;

struct Precision
{
    char letter;
    size_t elementBytes;
    bool isComplex;
    bool isDouble;
};

Precision precisionOf(const std::string& routine)
{
    const char letter = routine[std::string("CLBlast").size()];
    return {letter, (letter == 'S' ? 4u : letter == 'D' || letter == 'C' ? 8u : 16u), letter == 'C' || letter == 'Z',
            letter == 'D' || letter == 'Z'};
}

// Host copy of one buffer as complex doubles, whatever the device precision.
std::vector<Complex> toComplex(const std::vector<unsigned char>& bytes, const Precision& precision)
{
    std::vector<Complex> values(bytes.size() / precision.elementBytes);
    for (size_t i = 0; i < values.size(); ++i)
    {
        const unsigned char* element = bytes.data() + i * precision.elementBytes;
        if (precision.isDouble)
        {
            const auto* parts = reinterpret_cast<const double*>(element);
            values[i] = {parts[0], precision.isComplex ? parts[1] : 0.0};
        }
        else
        {
            const auto* parts = reinterpret_cast<const float*>(element);
            values[i] = {parts[0], precision.isComplex ? parts[1] : 0.0f};
        }
    }
    return values;
}

std::vector<unsigned char> fromComplex(const std::vector<Complex>& values, const Precision& precision)
{
    std::vector<unsigned char> bytes(values.size() * precision.elementBytes);
    for (size_t i = 0; i < values.size(); ++i)
    {
        unsigned char* element = bytes.data() + i * precision.elementBytes;
        if (precision.isDouble)
        {
            auto* parts = reinterpret_cast<double*>(element);
            parts[0] = values[i].real();
            if (precision.isComplex) parts[1] = values[i].imag();
        }
        else
        {
            auto* parts = reinterpret_cast<float*>(element);
            parts[0] = static_cast<float>(values[i].real());
            if (precision.isComplex) parts[1] = static_cast<float>(values[i].imag());
        }
    }
    return bytes;
}

// A stored matrix: element (row, column) of a matrix kept at an offset with a leading dimension.
struct Stored
{
    const std::vector<Complex>& values;
    jint layout;
    size_t offset;
    size_t ld;

    Complex operator()(size_t row, size_t column) const
    {
        return values[offset + (layout == kRowMajor ? row * ld + column : column * ld + row)];
    }
};

Complex applyTranspose(const Stored& matrix, jint transpose, size_t row, size_t column)
{
    if (transpose == kNoTranspose) return matrix(row, column);
    const Complex value = matrix(column, row);
    return transpose == kConjugateTranspose ? std::conj(value) : value;
}

// The full symmetric or Hermitian matrix that the named triangle of a stored one stands for.
Complex fromTriangle(const Stored& matrix, jint triangle, bool hermitian, size_t row, size_t column)
{
    const bool stored = triangle == kUpper ? row <= column : row >= column;
    if (stored) return matrix(row, column);
    const Complex mirrored = matrix(column, row);
    return hermitian ? std::conj(mirrored) : mirrored;
}

struct MultiplyCase
{
    std::string routine;
    jint layout;
    jint first;   // a_transpose for gemm, side for symm and hemm
    jint second;  // b_transpose for gemm, triangle for symm and hemm
};

void PrintTo(const MultiplyCase& testCase, std::ostream* out)
{
    *out << testCase.routine << "(layout " << testCase.layout << ", " << testCase.first << ", " << testCase.second << ")";
}

std::string describe(const testing::TestParamInfo<MultiplyCase>& info)
{
    return info.param.routine.substr(7) + "_" + std::to_string(info.param.layout) + "_"
        + std::to_string(info.param.first) + "_" + std::to_string(info.param.second);
}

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

std::vector<Complex> reference(const MultiplyCase& testCase, Complex alpha, Complex beta, const std::vector<Complex>& a,
                               const std::vector<Complex>& b, std::vector<Complex> c)
{
    const size_t m = kSizes.at("m"), n = kSizes.at("n"), k = kSizes.at("k");
    const Stored storedA{a, testCase.layout, static_cast<size_t>(kSizes.at("a_offset")), static_cast<size_t>(kSizes.at("a_ld"))};
    const Stored storedB{b, testCase.layout, static_cast<size_t>(kSizes.at("b_offset")), static_cast<size_t>(kSizes.at("b_ld"))};
    const Stored storedC{c, testCase.layout, static_cast<size_t>(kSizes.at("c_offset")), static_cast<size_t>(kSizes.at("c_ld"))};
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
                for (size_t inner = 0; inner < m; ++inner)
                    sum += fromTriangle(storedA, testCase.second, hermitian, row, inner) * storedB(inner, column);
            }
            else
            {
                for (size_t inner = 0; inner < n; ++inner)
                    sum += storedB(row, inner) * fromTriangle(storedA, testCase.second, hermitian, inner, column);
            }
            const size_t at = storedC.offset + (testCase.layout == kRowMajor ? row * storedC.ld + column : column * storedC.ld + row);
            result[at] = alpha * sum + beta * storedC(row, column);
        }
    }
    return result;
}

std::vector<Complex> randomValues(const Precision& precision, unsigned seed, bool realDiagonalFriendly)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> distribution(-1.0, 1.0);
    std::vector<Complex> values(kBufferElements);
    for (Complex& value : values)
    {
        value = {distribution(generator), precision.isComplex ? distribution(generator) : 0.0};
    }
    // A Hermitian matrix has a real diagonal; keeping every element that may land on it real
    // avoids depending on how CLBlast treats an imaginary diagonal.
    if (realDiagonalFriendly)
    {
        const size_t offset = kSizes.at("a_offset"), ld = kSizes.at("a_ld");
        for (size_t i = 0; i < 5; ++i) values[offset + i * ld + i] = values[offset + i * ld + i].real();
    }
    return values;
}

// Java argument values by parameter name; the routine table gives the order and kinds.
struct JavaCall
{
    const Routine& routine;
    std::map<std::string, jvalue> values;

    std::vector<jvalue> arguments() const
    {
        std::vector<jvalue> ordered;
        for (const std::string& parameter : routine.parameters) ordered.push_back(values.at(parameter));
        return ordered;
    }
};

jvalue intValue(jint value) { jvalue v{}; v.i = value; return v; }
jvalue longValue(jlong value) { jvalue v{}; v.j = value; return v; }
jvalue objectValue(jobject value) { jvalue v{}; v.l = value; return v; }

jvalue scalarValue(JNIEnv* env, const Precision& precision, Complex value)
{
    jvalue v{};
    if (precision.letter == 'S') v.f = static_cast<jfloat>(value.real());
    else if (precision.letter == 'D') v.d = value.real();
    else if (precision.letter == 'C') v.l = newFloatArray(env, {static_cast<jfloat>(value.real()), static_cast<jfloat>(value.imag())});
    else v.l = newDoubleArray(env, {value.real(), value.imag()});
    return v;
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
    const Precision precision = precisionOf(testCase.routine);
    const bool hermitian = testCase.routine.find("hemm") != std::string::npos;

    const Complex alpha = precision.isComplex ? Complex{0.75, -0.5} : Complex{0.75, 0};
    const Complex beta = precision.isComplex ? Complex{-0.25, 1.25} : Complex{-0.25, 0};
    const auto a = randomValues(precision, 11, hermitian);
    const auto b = randomValues(precision, 22, false);
    const auto c = randomValues(precision, 33, false);
    DeviceBuffer bufferA(fromComplex(a, precision).data(), kBufferElements * precision.elementBytes);
    DeviceBuffer bufferB(fromComplex(b, precision).data(), kBufferElements * precision.elementBytes);
    DeviceBuffer bufferC(fromComplex(c, precision).data(), kBufferElements * precision.elementBytes);
    jobject event = newHandleObject(env, "org/zelk/cl_event", 0);

    JavaCall call{routine, {}};
    for (const auto& [name, size] : kSizes) call.values[name] = longValue(size);
    call.values["layout"] = intValue(testCase.layout);
    call.values[routine.hasParameter("side") ? "side" : "a_transpose"] = intValue(testCase.first);
    call.values[routine.hasParameter("triangle") ? "triangle" : "b_transpose"] = intValue(testCase.second);
    call.values["alpha"] = scalarValue(env, precision, alpha);
    call.values["beta"] = scalarValue(env, precision, beta);
    call.values["a_buffer"] = objectValue(newHandleObject(env, "org/zelk/cl_mem", handleBits(bufferA.handle())));
    call.values["b_buffer"] = objectValue(newHandleObject(env, "org/zelk/cl_mem", handleBits(bufferB.handle())));
    call.values["c_buffer"] = objectValue(newHandleObject(env, "org/zelk/cl_mem", handleBits(bufferC.handle())));
    call.values["queue"] = objectValue(newHandleObject(env, "org/zelk/cl_command_queue", handleBits(testDevice().queue)));
    call.values["event"] = objectValue(event);

    ASSERT_EQ(routine.callThroughJava(env, call.arguments()), CL_SUCCESS);
    expectNoPendingException(env, testCase.routine.c_str());
    const jlong eventHandle = nativePointerOf(env, event);
    ASSERT_NE(eventHandle, 0) << "the event of the enqueued work comes back in the Java event";
    waitAndRelease(reinterpret_cast<cl_event>(static_cast<intptr_t>(eventHandle)));

    const auto expected = reference(testCase, alpha, beta, a, b, c);
    const auto actual = toComplex(bufferC.read(), precision);
    const double tolerance = precision.isDouble ? 1e-12 : 1e-5;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(actual[i].real(), expected[i].real(), tolerance) << "element " << i;
        EXPECT_NEAR(actual[i].imag(), expected[i].imag(), tolerance) << "element " << i;
    }
    EXPECT_EQ(toComplex(bufferA.read(), precision), toComplex(fromComplex(a, precision), precision)) << "A is only read";
}

INSTANTIATE_TEST_SUITE_P(AllTen, MatrixMatrixTest, testing::ValuesIn(multiplyCases()), describe);

// A small Sgemm on the real queue with chosen objects for buffers and the event.
class SgemmCall
{
public:
    SgemmCall() : env_(testEnv()), frame_(env_)
    {
        const std::vector<float> ones(64, 1.0f);
        for (auto& buffer : buffers_) buffer = std::make_unique<DeviceBuffer>(ones.data(), ones.size() * sizeof(float));
        a_ = newHandleObject(env_, "org/zelk/cl_mem", handleBits(buffers_[0]->handle()));
        b_ = newHandleObject(env_, "org/zelk/cl_mem", handleBits(buffers_[1]->handle()));
        c_ = newHandleObject(env_, "org/zelk/cl_mem", handleBits(buffers_[2]->handle()));
        queue_ = newHandleObject(env_, "org/zelk/cl_command_queue", handleBits(testDevice().queue));
    }

    jint call(jobject event, jlong m = 4) { return callWith(a_, event, m); }

    jint callWith(jobject aBuffer, jobject event, jlong m = 4)
    {
        const jint status = Java_org_zelk_blast_CLBlast_CLBlastSgemmNative(env_, clblastClass(), kRowMajor, kNoTranspose,
            kNoTranspose, m, 4, 4, 1.5f, aBuffer, 0, 4, b_, 0, 4, 0.0f, c_, 0, 4, queue_, event);
        expectNoPendingException(env_, "CLBlastSgemmNative");
        return status;
    }

    JNIEnv* env() const { return env_; }
    jobject a() const { return a_; }
    jobject b() const { return b_; }
    jobject c() const { return c_; }
    jobject queue() const { return queue_; }
    const DeviceBuffer& resultBuffer() const { return *buffers_[2]; }

private:
    JNIEnv* env_;
    LocalFrame frame_;
    std::unique_ptr<DeviceBuffer> buffers_[3];
    jobject a_ = nullptr, b_ = nullptr, c_ = nullptr, queue_ = nullptr;
};

TEST(EventWriteBack, EventIsWrittenBackAndWaitableAndEarlierHandleIgnored)
{
    SgemmCall sgemm;
    jobject event = newHandleObject(sgemm.env(), "org/zelk/cl_event", 0x5eed);
    ASSERT_EQ(sgemm.call(event), CL_SUCCESS);
    const jlong handle = nativePointerOf(sgemm.env(), event);
    EXPECT_NE(handle, 0x5eed) << "the earlier handle is overwritten, never read";
    ASSERT_NE(handle, 0);
    waitAndRelease(reinterpret_cast<cl_event>(static_cast<intptr_t>(handle)));
    EXPECT_EQ(sgemm.resultBuffer().readAs<float>()[0], 6.0f) << "1.5 * (4 ones . 4 ones)";
}

TEST(EventWriteBack, NullEventIsAccepted)
{
    SgemmCall sgemm;
    EXPECT_EQ(sgemm.call(nullptr), CL_SUCCESS);
    EXPECT_EQ(sgemm.resultBuffer().readAs<float>()[0], 6.0f);
}

TEST(EventWriteBack, EventBecomesZeroWhenClblastProducesNone)
{
    SgemmCall sgemm;
    jobject event = newHandleObject(sgemm.env(), "org/zelk/cl_event", 0x5eed);
    // m = 0 is rejected by CLBlast before anything is enqueued.
    const jint status = sgemm.call(event, 0);
    EXPECT_NE(status, CL_SUCCESS);
    EXPECT_NE(status, kBindingFailure);
    EXPECT_EQ(nativePointerOf(sgemm.env(), event), 0);
}

TEST(ZeroHandle, BufferWithZeroHandleReachesClblastAsNullAndItsStatusComesBack)
{
    SgemmCall sgemm;
    jobject zeroBuffer = newHandleObject(sgemm.env(), "org/zelk/cl_mem", 0);
    jobject event = newHandleObject(sgemm.env(), "org/zelk/cl_event", 0x5eed);
    cl_event directEvent = nullptr;
    cl_command_queue queue = testDevice().queue;
    const CLBlastStatusCode direct = CLBlastSgemm(CLBlastLayoutRowMajor, CLBlastTransposeNo, CLBlastTransposeNo, 4, 4, 4,
        1.5f, nullptr, 0, 4, sgemm.resultBuffer().handle(), 0, 4, 0.0f, sgemm.resultBuffer().handle(), 0, 4, &queue, &directEvent);
    ASSERT_NE(direct, CLBlastSuccess);
    EXPECT_EQ(sgemm.callWith(zeroBuffer, event), static_cast<jint>(direct));
    EXPECT_EQ(nativePointerOf(sgemm.env(), event), 0);
}

TEST(NullCheck, AnExceptionAlreadyPendingStaysAndTheCallStillFails)
{
    SgemmCall sgemm;
    JNIEnv* env = sgemm.env();
    jclass illegalState = env->FindClass("java/lang/IllegalStateException");
    env->ThrowNew(illegalState, "pending before the call");
    const jint status = Java_org_zelk_blast_CLBlast_CLBlastSgemmNative(env, clblastClass(), kRowMajor, kNoTranspose,
        kNoTranspose, 4, 4, 4, 1.0f, nullptr, 0, 4, sgemm.b(), 0, 4, 0.0f, sgemm.c(), 0, 4, sgemm.queue(), nullptr);
    const PendingException pending = takePendingException(env);
    EXPECT_EQ(status, kBindingFailure);
    EXPECT_EQ(pending.className, "java.lang.IllegalStateException");
    EXPECT_EQ(pending.message, "pending before the call");
}

// The %p parts of a log line, matched as pointers.
std::string pointer(jobject reference)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", static_cast<void*>(reference));
    return text;
}

TEST(RoutineLog, ExactLineAtLevelFiveNothingBelow)
{
    SgemmCall sgemm;
    const jlong hugeM = 5000000000LL;  // above 2^32: printed in full, rejected by CLBlast
    for (const jint level : {0, 1, 4})
    {
        setLogLevel(sgemm.env(), level);
        StdoutCapture capture;
        sgemm.call(nullptr, hugeM);
        EXPECT_EQ(capture.finish(), "") << "level " << level;
    }
    setLogLevel(sgemm.env(), 5);
    StdoutCapture capture;
    jobject event = newHandleObject(sgemm.env(), "org/zelk/cl_event", 0);
    sgemm.call(event, hugeM);
    const std::string logged = capture.finish();
    setLogLevel(sgemm.env(), 1);
    EXPECT_EQ(logged, "Executing CLBlastSgemm(layout=101, a_transpose=111, b_transpose=111, m=5000000000, n=4, k=4, "
                      "alpha=1.500000, a_buffer=" + pointer(sgemm.a()) + ", a_offset=0, a_ld=4, b_buffer=" + pointer(sgemm.b())
                      + ", b_offset=0, b_ld=4, beta=0.000000, c_buffer=" + pointer(sgemm.c()) + ", c_offset=0, c_ld=4, queue="
                      + pointer(sgemm.queue()) + ", event=" + pointer(event) + ")\n");
    EXPECT_TRUE(std::regex_search(logged, std::regex("a_buffer=0x[0-9a-f]+, ")));
}
}
