// Spans that wrap around 2^64 bytes. CLBlast 1.5.3 computes the bytes each vector and matrix spans in
// size_t, so such a span can pass its test of the buffer; a call with one is refused with the status
// CLBlast gives that buffer when it is too small, before CLBlast is called, unless CLBlast itself
// refuses the call first, before it starts any work: then Java gets CLBlast's status.
//
// The buffers lie between sentinel margins, so that a call that reaches CLBlast all the same lands
// there and shows, rather than in memory the process needs.

#include <gtest/gtest.h>

#include "RefusedCalls.h"
#include "RoutineArgumentTable.h"
#include "RoutineArguments.h"
#include "Routines.h"
#include "TestJvm.h"
#include "TestOpenCL.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Sizes above 2^33: any two of them multiply past 2^64.
constexpr int64_t kHuge = (int64_t{1} << 33) + 1;
// An offset of 2^64 bytes of 4-byte elements: CLBlast's wrapped test sees the rest of the span only.
constexpr int64_t kWholeTurn = int64_t{1} << 62;

bool isUnimplemented(const Routine& routine) { return isUnimplementedInCLBlast(routineStem(routine.name)); }

bool isCacheControl(const Routine& routine)
{
    return routine.name == "CLBlastClearCache" || routine.name == "CLBlastFillCache";
}

// Refusals of CLBlast's own that come before any work, after spans that wrap. The direct calls are
// safe: CLBlast answers them before it runs any kernel.
struct OwnRefusalCase
{
    const char* name;
    const char* routine;
    Sizes sizes;
    std::vector<const char*> zeroHandleBuffers;
    bool zeroQueue;
    CLBlastStatusCode clblastsStatus;
};

void PrintTo(const OwnRefusalCase& refusal, std::ostream* out) { *out << refusal.name; }

std::vector<OwnRefusalCase> ownRefusalCases()
{
    const Sizes hugeGemm = {{"m", kHuge}, {"n", kHuge}, {"k", kHuge}, {"a_ld", kHuge}, {"b_ld", kHuge}, {"c_ld", kHuge}};
    return {
        {"SgemmZeroAWithHugeSizes", "CLBlastSgemm", hugeGemm, {"a_buffer"}, false, CLBlastInvalidMatrixA},
        {"SgemmZeroCAfterWrappingAAndB", "CLBlastSgemm", {{"a_offset", kWholeTurn}, {"b_offset", kWholeTurn}},
         {"c_buffer"}, false, CLBlastInvalidMatrixC},
        {"SgemmShortLeadingDimensionOfBAfterWrappingA", "CLBlastSgemm", {{"a_offset", kWholeTurn}, {"b_ld", 4}}, {},
         false, CLBlastInvalidLeadDimB},
        {"SgemmZeroDimensionWithAPastTheEndOfMemory", "CLBlastSgemm", {{"m", 0}, {"a_offset", INT64_MAX}}, {}, false,
         CLBlastInvalidDimension},
        {"SgemmZeroQueueWithAPastTheEndOfMemory", "CLBlastSgemm", {{"a_offset", INT64_MAX}}, {}, true,
         CLBlastInvalidCommandQueue},
        {"SsymmZeroAWithHugeSizes", "CLBlastSsymm",
         {{"m", kHuge}, {"n", kHuge}, {"a_ld", kHuge}, {"b_ld", kHuge}, {"c_ld", kHuge}}, {"a_buffer"}, false,
         CLBlastInvalidMatrixA},
        {"SsyrkZeroAWithHugeSizes", "CLBlastSsyrk", {{"n", kHuge}, {"k", kHuge}, {"a_ld", kHuge}, {"c_ld", kHuge}},
         {"a_buffer"}, false, CLBlastInvalidMatrixA},
        {"Ssyr2kZeroBAfterWrappingA", "CLBlastSsyr2k", {{"a_offset", kWholeTurn}}, {"b_buffer"}, false,
         CLBlastInvalidMatrixB},
        {"StrsmZeroBAfterWrappingA", "CLBlastStrsm", {{"a_offset", kWholeTurn}}, {"b_buffer"}, false,
         CLBlastInvalidMatrixB},
        {"SomatcopyZeroBAfterWrappingA", "CLBlastSomatcopy", {{"a_offset", kWholeTurn}}, {"b_buffer"}, false,
         CLBlastInvalidMatrixB},
        {"SgemvZeroAWithHugeSizes", "CLBlastSgemv", {{"m", kHuge}, {"n", kHuge}, {"a_ld", kHuge}}, {"a_buffer"},
         false, CLBlastInvalidMatrixA},
        {"SgemvZeroYAfterWrappingX", "CLBlastSgemv", {{"x_offset", kWholeTurn}}, {"y_buffer"}, false,
         CLBlastInvalidVectorY},
        {"StrsvZeroXAfterWrappingA", "CLBlastStrsv", {{"a_offset", kWholeTurn}}, {"x_buffer"}, false,
         CLBlastInvalidVectorX},
        // trmv copies x before it tests anything; the copy from no buffer fails in OpenCL.
        {"StrmvZeroXWithWrappingA", "CLBlastStrmv", {{"a_offset", kWholeTurn}}, {"x_buffer"}, false,
         CLBlastInvalidMemObject},
        {"SgerZeroAWithHugeSizes", "CLBlastSger", {{"m", kHuge}, {"n", kHuge}, {"a_ld", kHuge}}, {"a_buffer"}, false,
         CLBlastInvalidMatrixA},
        {"SaxpyZeroXWithHugeN", "CLBlastSaxpy", {{"n", kWholeTurn + 1}}, {"x_buffer"}, false, CLBlastInvalidVectorX},
        {"SaxpyZeroYAfterWrappingX", "CLBlastSaxpy", {{"x_offset", kWholeTurn}}, {"y_buffer"}, false,
         CLBlastInvalidVectorY},
        {"SaxpyZeroIncrementOfYAfterWrappingX", "CLBlastSaxpy", {{"x_offset", kWholeTurn}, {"y_inc", 0}}, {}, false,
         CLBlastInvalidIncrementY},
        {"SdotZeroResultAfterWrappingXAndY", "CLBlastSdot", {{"x_offset", kWholeTurn}, {"y_offset", kWholeTurn}},
         {"dot_buffer"}, false, CLBlastInvalidVectorScalar},
        {"iSamaxZeroIndexAfterWrappingX", "CLBlastiSamax", {{"x_offset", kWholeTurn}}, {"imax_buffer"}, false,
         CLBlastInvalidVectorScalar},
    };
}

class OwnRefusalTest : public testing::TestWithParam<OwnRefusalCase>
{
};

TEST_P(OwnRefusalTest, JavaGetsTheStatusOfTheDirectCall)
{
    const OwnRefusalCase& refusal = GetParam();
    const Routine& routine = routineNamed(refusal.routine);
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    const BufferSet buffers(routine, kFirstFence);
    std::vector<NativeValue> arguments = validArgumentsWith(routine, buffers, refusal.sizes);
    for (const char* buffer : refusal.zeroHandleBuffers)
    {
        arguments[parameterIndex(routine, buffer)].pointer = nullptr;
    }
    const RoutineCall call(env, routine, arguments);
    if (refusal.zeroQueue)
    {
        setNativePointerField(env, call.javaArguments()[parameterIndex(routine, "queue")].l, 0);
    }

    const CLBlastStatusCode direct = callDirectlyWithSameHandles(env, routine, call.javaArguments());
    ASSERT_EQ(direct, refusal.clblastsStatus) << "the direct call";
    ASSERT_TRUE(buffers.untouched()) << "the direct call changed a buffer";
    expectRefusedThroughJava(env, call, buffers, direct);
}

INSTANTIATE_TEST_SUITE_P(AcrossLevels, OwnRefusalTest, testing::ValuesIn(ownRefusalCases()),
                         [](const testing::TestParamInfo<OwnRefusalCase>& info) { return std::string(info.param.name); });

// Sizes of moderate magnitude, none past 2^33, whose products wrap: a guard that took sizes this small
// for safe without asking would hand them to CLBlast, whose wrapped test passes. CLBlast would then
// run its kernels with a length its int cannot hold.
struct ModerateSizesCase
{
    const char* name;
    const char* routine;
    Sizes sizes;
    CLBlastStatusCode status;
};

void PrintTo(const ModerateSizesCase& moderate, std::ostream* out) { *out << moderate.name; }

class ModerateSizesTest : public testing::TestWithParam<ModerateSizesCase>
{
};

TEST_P(ModerateSizesTest, SpanThatWrapsIsRefused)
{
    const FencedCall fenced(GetParam().routine, GetParam().sizes);
    expectRefusedThroughJava(fenced.env, fenced.call, fenced.buffers, GetParam().status);
}

constexpr int64_t kHalfTurnOfAnInt = int64_t{1} << 31;

INSTANTIATE_TEST_SUITE_P(
    BelowTwoToThe40, ModerateSizesTest,
    testing::Values(
        ModerateSizesCase{"SaxpyBothVectorsWrap", "CLBlastSaxpy",
                          {{"n", kHalfTurnOfAnInt + 1}, {"x_inc", kHalfTurnOfAnInt}, {"y_inc", kHalfTurnOfAnInt}},
                          CLBlastInsufficientMemoryX},
        ModerateSizesCase{"SasumXWrapsWithFourByteElements", "CLBlastSasum",
                          {{"n", (int64_t{1} << 30) + 1}, {"x_inc", int64_t{1} << 32}}, CLBlastInsufficientMemoryX}),
    [](const testing::TestParamInfo<ModerateSizesCase>& info) { return std::string(info.param.name); });

// One offset of a routine set to a value past the end of memory.
struct OffsetCase
{
    std::string routine;
    std::string offset;
    uint64_t value;
};

void PrintTo(const OffsetCase& offsetCase, std::ostream* out)
{
    *out << offsetCase.routine << "(" << offsetCase.offset << "=" << offsetCase.value << ")";
}

std::string offsetOf(const std::string& buffer) { return buffer.substr(0, buffer.find("_buffer")) + "_offset"; }

// The status that CLBlast gives the buffer of an offset when it is too small, by the buffer's name.
CLBlastStatusCode tooSmallStatus(const std::string& offset)
{
    static const std::map<std::string, CLBlastStatusCode> statuses = {
        {"a", CLBlastInsufficientMemoryA}, {"ap", CLBlastInsufficientMemoryA}, {"b", CLBlastInsufficientMemoryB},
        {"c", CLBlastInsufficientMemoryC}, {"x", CLBlastInsufficientMemoryX}, {"y", CLBlastInsufficientMemoryY},
        {"dot", CLBlastInsufficientMemoryScalar}, {"nrm2", CLBlastInsufficientMemoryScalar},
        {"asum", CLBlastInsufficientMemoryScalar}, {"sum", CLBlastInsufficientMemoryScalar},
        {"imax", CLBlastInsufficientMemoryScalar}, {"imin", CLBlastInsufficientMemoryScalar}};
    return statuses.at(offset.substr(0, offset.find("_offset")));
}

// The bytes of one element of a buffer: an index result is CLBlast's unsigned int whatever the routine's
// precision.
size_t elementBytesOf(const Routine& routine, const std::string& buffer)
{
    return buffer == "imax_buffer" || buffer == "imin_buffer" ? sizeof(unsigned int)
                                                               : elementBytes(elementTypeOf(routine.name));
}

class OffsetTest : public testing::TestWithParam<OffsetCase>
{
protected:
    const Routine& routine = routineNamed(GetParam().routine);
    JNIEnv* env = testEnv();
    LocalFrame frame{env};
    const BufferSet buffers{routine, kFirstFence};

    // Valid arguments but for the case's offset.
    RoutineCall call() const
    {
        return RoutineCall(env, routine,
                           validArgumentsWith(routine, buffers, {{GetParam().offset, static_cast<int64_t>(GetParam().value)}}));
    }
};

// For each routine that has size checks, its first buffer's offset with o * bytes >= 2^64 > o * bytes / 2:
// only the span counted with the right element size wraps. CLBlast's own test would pass it, so a guard
// that counted too few bytes per element would hand it on.
std::vector<OffsetCase> elementSizeCases()
{
    std::vector<OffsetCase> cases;
    for (const Routine& routine : allRoutines())
    {
        if (isCacheControl(routine) || isUnimplemented(routine)) continue;
        const auto firstBuffer = std::find(routine.kinds.begin(), routine.kinds.end(), ParameterKind::Buffer);
        const std::string& buffer = routine.parameters[static_cast<size_t>(firstBuffer - routine.kinds.begin())];
        const uint64_t wholeTurn = UINT64_MAX / elementBytesOf(routine, buffer) + 1;
        cases.push_back({routine.name, offsetOf(buffer), wholeTurn + 1});
    }
    return cases;
}

class ElementSizeTest : public OffsetTest
{
};

TEST_P(ElementSizeTest, SpanThatWrapsOnlyWithTheRightElementSizeIsRefused)
{
    expectRefusedThroughJava(env, call(), buffers, tooSmallStatus(GetParam().offset));
}

INSTANTIATE_TEST_SUITE_P(EveryCheckedRoutine, ElementSizeTest, testing::ValuesIn(elementSizeCases()),
                         [](const testing::TestParamInfo<OffsetCase>& info) { return info.param.routine; });

// Every offset of every routine at 2^63 - 1: the refusal names that offset's buffer. CLBlast's wrapped
// test would pass most of them (2^63 elements of an even size are a multiple of 2^64 bytes), and its
// kernels would start one element before the buffer.
std::vector<OffsetCase> lastOffsetCases()
{
    std::vector<OffsetCase> cases;
    for (const Routine& routine : allRoutines())
    {
        for (size_t index = 0; index < routine.parameters.size(); ++index)
        {
            const std::string& parameter = routine.parameters[index];
            if (routine.kinds[index] == ParameterKind::Size && parameter.size() > 7
                && parameter.compare(parameter.size() - 7, 7, "_offset") == 0)
            {
                cases.push_back({routine.name, parameter, uint64_t{INT64_MAX}});
            }
        }
    }
    return cases;
}

class RefusedBufferTest : public OffsetTest
{
};

TEST_P(RefusedBufferTest, RefusalNamesTheBufferOfTheOffset)
{
    if (isUnimplemented(routine))
    {
        // CLBlast answers before any test; with valid arguments a direct call shows it safely.
        const RoutineCall valid(env, routine, validArguments(routine, configurations().front(), buffers));
        ASSERT_EQ(valid.direct(), CLBlastNotImplemented) << "the direct call with valid arguments";
        expectRefusedThroughJava(env, call(), buffers, CLBlastNotImplemented);
        return;
    }
    expectRefusedThroughJava(env, call(), buffers, tooSmallStatus(GetParam().offset));
}

INSTANTIATE_TEST_SUITE_P(EveryOffset, RefusedBufferTest, testing::ValuesIn(lastOffsetCases()),
                         [](const testing::TestParamInfo<OffsetCase>& info) {
                             return info.param.routine + "_" + info.param.offset;
                         });
}
