// CLBlast's temporaries in the level-3 routines: gemm's indirect road, and the gemms inside symm, hemm,
// trmm and trsm, allocate padded copies of the matrices after their tests, and CLBlast 1.5.3 ends the
// process where the device refuses one. Through Java such a call is refused with
// CLBlastInvalidBufferSize before CLBlast is called; a call whose every allocation the device makes
// runs as the direct call does, unless a temporary holds more than 2^31 elements, which the kernels
// that fill it index past an int.
//
// The device's largest allocation is the library's to ask, and a stand-in answers it here: the size of
// CLBlast's largest allocation in the direct call, or one byte less, so that small buffers stand for a
// device at its limit. CLBlast takes its indirect road from small sizes on in this program (its tuning
// parameter overridden), so that the temporaries are those of small matrices; one dimension stays long
// enough that the library's bound passes what every device allocates, where it asks the device.

#include <gtest/gtest.h>

#include "FencedAllocations.h"
#include "Level3Temporaries.h"
#include "RefusedCalls.h"
#include "ReportedBufferSizes.h"
#include "ReportedDeviceLimits.h"
#include "RoutineArgumentTable.h"
#include "Routines.h"
#include "TestJvm.h"
#include "TestOpenCL.h"
#include "TestTunings.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{
// CLBlast's gemm takes its indirect road where m * n * k reaches the cube of this.
void indirectGemmFrom(size_t size)
{
    const char* names[] = {"XGEMM_MIN_INDIRECT_SIZE"};
    const size_t values[] = {size};
    for (CLBlastPrecision precision : {CLBlastPrecisionSingle, CLBlastPrecisionDouble, CLBlastPrecisionComplexSingle,
                                       CLBlastPrecisionComplexDouble})
    {
        ASSERT_EQ(CLBlastOverrideParameters(testDevice().device, "GemmRoutine", precision, 1, names, values),
                  CLBlastSuccess);
    }
}

constexpr size_t kIndirectFrom = 8;

class IndirectGemmFromSmallSizes : public testing::Environment
{
public:
    void SetUp() override { indirectGemmFrom(kIndirectFrom); }
};

const testing::Environment* const indirectGemm = testing::AddGlobalTestEnvironment(new IndirectGemmFromSmallSizes);

// The short dimensions and the long one, below the sizes that go to CLBlast at once in other routines;
// trsm solves in blocks of 16, so its short side spans three.
constexpr int64_t kShort = 16;
constexpr int64_t kSolved = 40;
constexpr int64_t kLong = 30000;

struct TemporaryCase
{
    const char* routine;
    Configuration configuration;
};

void PrintTo(const TemporaryCase& temporaryCase, std::ostream* out)
{
    *out << temporaryCase.routine << "_" << temporaryCase.configuration.name;
}

// Each routine in every configuration.
std::vector<TemporaryCase> inEveryConfiguration(std::initializer_list<const char*> routines)
{
    std::vector<TemporaryCase> cases;
    for (const char* routine : routines)
    {
        for (const Configuration& configuration : configurations()) cases.push_back({routine, configuration});
    }
    return cases;
}

std::string caseName(const testing::TestParamInfo<TemporaryCase>& info)
{
    return std::string(info.param.routine) + "_" + info.param.configuration.name;
}

// Sizes for the case: one matrix dimension long, the others short; leading dimensions and offsets a
// little past the least, each different. The elements of the largest buffer go to `elements`.
Sizes sizesFor(const Routine& routine, const Configuration& configuration, size_t& elements)
{
    const std::string stem = routineStem(routine.name);
    const bool rowMajor = configuration.layout == CLBlastLayoutRowMajor;
    const auto rotated = [&](int transpose) {
        return rowMajor == (validTranspose(routine, transpose) == CLBlastTransposeNo);
    };
    std::map<std::string, int64_t> sizes;
    // Matrix by its dimensions as CLBlast counts them: `one` elements per run, `two` runs.
    const auto matrix = [&](const std::string& name, int64_t one, int64_t two, int64_t extra) {
        sizes[name + "_ld"] = one + extra;
        sizes[name + "_offset"] = extra + 1;
        elements = std::max(elements, static_cast<size_t>((one + extra) * (two - 1) + one + extra + 1));
    };
    if (stem == "gemm")
    {
        const int64_t m = kShort, n = kShort, k = kLong;
        sizes = {{"m", m}, {"n", n}, {"k", k}};
        const bool aRotated = rotated(configuration.aTranspose);
        const bool bRotated = rotated(configuration.bTranspose);
        matrix("a", aRotated ? k : m, aRotated ? m : k, 1);
        matrix("b", bRotated ? n : k, bRotated ? k : n, 2);
        matrix("c", rowMajor ? n : m, rowMajor ? m : n, 3);
    }
    else if (stem == "syrk" || stem == "herk" || stem == "syr2k" || stem == "her2k")
    {
        const int64_t n = kShort, k = kLong;
        sizes = {{"n", n}, {"k", k}};
        const bool rotatedAB = rotated(configuration.aTranspose);
        matrix("a", rotatedAB ? k : n, rotatedAB ? n : k, 1);
        if (routine.hasParameter("b_ld")) matrix("b", rotatedAB ? k : n, rotatedAB ? n : k, 2);
        matrix("c", n, n, 3);
    }
    else
    {
        const int64_t side = stem == "trsm" ? kSolved : kShort;
        const bool left = configuration.side == CLBlastSideLeft;
        const int64_t m = left ? side : kLong, n = left ? kLong : side;
        sizes = {{"m", m}, {"n", n}};
        matrix("a", side, side, 1);
        matrix("b", rowMajor ? n : m, rowMajor ? m : n, 2);
        if (routine.hasParameter("c_ld")) matrix("c", rowMajor ? n : m, rowMajor ? m : n, 3);
    }
    return Sizes(sizes.begin(), sizes.end());
}

// The value of a size among the case's sizes, which holds it.
int64_t sizeNamed(const Sizes& sizes, const std::string& parameter)
{
    return std::find_if(sizes.begin(), sizes.end(), [&](const auto& size) { return size.first == parameter; })->second;
}

// A direct call: CLBlast's status, and the bytes of each buffer it allocated for itself, in order.
struct DirectRun
{
    CLBlastStatusCode status;
    std::vector<size_t> allocations;
    bool ownMarginsIntact;
};

DirectRun runDirectly(JNIEnv* env, const Routine& routine, const std::vector<NativeValue>& arguments)
{
    FencedAllocations clblastsOwn(kFirstFence);
    RoutineCall call(env, routine, arguments);
    const CLBlastStatusCode status = call.direct();
    call.finishDirect();
    clFinish(testDevice().queue);
    return {status, clblastsOwn.sizes(), clblastsOwn.marginsIntact()};
}

class TemporaryTest : public testing::TestWithParam<TemporaryCase>
{
protected:
    const Routine& routine = routineNamed(GetParam().routine);
    JNIEnv* env = testEnv();
    LocalFrame frame{env};
    size_t elements = 0;
    const Sizes sizes = sizesFor(routine, GetParam().configuration, elements);

    std::vector<NativeValue> arguments(const BufferSet& buffers) const
    {
        return validArgumentsWith(routine, buffers, sizes, GetParam().configuration);
    }

    int64_t size(const std::string& parameter) const { return sizeNamed(sizes, parameter); }

    // The buffers that CLBlast allocates for itself in the direct call, in order.
    std::vector<size_t> directAllocations(const BufferSet& buffers) const
    {
        const DirectRun run = runDirectly(env, routine, arguments(buffers));
        EXPECT_EQ(run.status, CLBlastSuccess) << "the direct call";
        EXPECT_TRUE(run.ownMarginsIntact) << "the direct call wrote outside CLBlast's own buffers";
        EXPECT_TRUE(buffers.marginsIntact()) << "the direct call wrote outside its buffers";
        return run.allocations;
    }
};

TEST_P(TemporaryTest, RunsWhereTheDeviceMakesCLBlastsLargestBufferAndIsRefusedOneByteBelow)
{
    const BufferSet direct(routine, kFirstFence, elements);
    const std::vector<size_t> allocations = directAllocations(direct);
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(allocations.empty()) << "the direct call allocated no temporary";
    const size_t largest = *std::max_element(allocations.begin(), allocations.end());

    {
        const ReportedAllocationLimit limit(largest);
        const BufferSet buffers(routine, kFirstFence, elements);
        RoutineCall call(env, routine, arguments(buffers));
        const jint status = call.throughJava();
        expectNoPendingException(env, routine.name.c_str());
        ASSERT_EQ(status, CLBlastSuccess);
        call.finishJava();
        EXPECT_GT(limit.queries(), 0u) << "the device's limit was not asked";
        for (const std::string& buffer : buffers.names())
        {
            EXPECT_TRUE(buffers.readWithMargins(buffer) == direct.readWithMargins(buffer))
                << buffer << " differs from the direct call's";
        }
    }

    const ReportedAllocationLimit limit(largest - 1);
    const BufferSet buffers(routine, kFirstFence, elements);
    const RoutineCall call(env, routine, arguments(buffers));
    expectRefusedThroughJava(env, call, buffers, CLBlastInvalidBufferSize);
}

INSTANTIATE_TEST_SUITE_P(Level3, TemporaryTest,
                         testing::ValuesIn(inEveryConfiguration(
                             {"CLBlastSgemm", "CLBlastCgemm", "CLBlastZgemm", "CLBlastSsymm", "CLBlastChemm",
                              "CLBlastDsymm", "CLBlastStrmm", "CLBlastCtrmm", "CLBlastStrsm", "CLBlastCtrsm",
                              "CLBlastDtrsm", "CLBlastSsyrk", "CLBlastZsyrk", "CLBlastCherk", "CLBlastDsyr2k",
                              "CLBlastZher2k"})),
                         caseName);

// trsm's gemms, one by one: after its copy of B and its inverses of A's diagonal blocks, CLBlast
// allocates what the size query gives for each gemm that the library walks through, in that order.
// Tiles of 16 or more pad blocks of 16 rows and their remainders alike, so the roads tell them apart:
// here the gemms of full blocks take the indirect road and those of the last 8 rows of the 40 do not,
// so that the order shows too, whatever the tiles.
class TriangularSolveTest : public TemporaryTest
{
protected:
    void SetUp() override { indirectGemmFrom(182); }
    void TearDown() override { indirectGemmFrom(kIndirectFrom); }
};

template <typename Element>
std::vector<size_t> solveTemporaries(const TriangularSolveGemms<Element>& gemms)
{
    cl_command_queue queue = testDevice().queue;
    std::vector<size_t> temporaries;
    gemms.any([&](const GemmTemporary<Element>& gemm) {
        size_t bytes = 0;
        EXPECT_TRUE(gemm.bytes(&queue, bytes));
        if (bytes != 0) temporaries.push_back(bytes);
        return false;
    });
    return temporaries;
}

TEST_P(TriangularSolveTest, EachGemmAllocatesWhatTheLibraryWalksThrough)
{
    const Configuration& configuration = GetParam().configuration;
    const TriangularSolveGemms<float> gemms(configuration.layout, configuration.side, configuration.triangle,
        validTranspose(routine, configuration.aTranspose), size("m"), size("n"), size("a_offset"), size("a_ld"),
        size("b_offset"), size("b_ld"));
    const std::vector<size_t> expected = solveTemporaries(gemms);

    const BufferSet buffers(routine, kFirstFence, elements);
    const std::vector<size_t> allocations = directAllocations(buffers);
    ASSERT_GE(allocations.size(), 2u);
    EXPECT_EQ(std::vector<size_t>(allocations.begin() + 2, allocations.end()), expected);
}

std::vector<TemporaryCase> solveCases()
{
    std::vector<TemporaryCase> cases;
    for (const Configuration& configuration : configurations())
    {
        for (CLBlastTriangle triangle : {CLBlastTriangleUpper, CLBlastTriangleLower})
        {
            for (CLBlastSide side : {CLBlastSideLeft, CLBlastSideRight})
            {
                Configuration variant = configuration;
                variant.triangle = triangle;
                variant.side = side;
                cases.push_back({"CLBlastStrsm", variant});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Blocks, TriangularSolveTest, testing::ValuesIn(solveCases()),
                         [](const testing::TestParamInfo<TemporaryCase>& info) {
                             const Configuration& configuration = info.param.configuration;
                             return std::string(configuration.name) + "_"
                                  + (configuration.triangle == CLBlastTriangleUpper ? "Upper" : "Lower")
                                  + (configuration.side == CLBlastSideLeft ? "Left" : "Right");
                         });

// trsm inverts A's diagonal blocks into whole blocks of 16: k rounded up to 16, times 16 elements, which
// for k = 40 a device whose limit lies above 40 × 16 elements may still refuse. With n = 1 every gemm
// takes CLBlast's direct road and its copy of B is small, so the inverses are its largest buffer; A
// starting one element before its buffer takes the call to the measured road. With the inverses' bytes
// as the limit, A's access outside is refused; one byte below, the allocation, which comes before the
// kernel that reads A.
Sizes inversesSizes(const Configuration& configuration, int64_t aOffset)
{
    const bool left = configuration.side == CLBlastSideLeft;
    const int64_t m = left ? kSolved : 1, n = left ? 1 : kSolved;
    return {{"m", m}, {"n", n}, {"a_ld", kSolved}, {"a_offset", aOffset},
            {"b_ld", configuration.layout == CLBlastLayoutRowMajor ? n : m}, {"b_offset", 0}};
}

class TriangularInversesTest : public testing::TestWithParam<TemporaryCase>
{
};

TEST_P(TriangularInversesTest, DeviceLimitJustBelowTheInversesOfWholeBlocksRefusesThem)
{
    const Routine& routine = routineNamed(GetParam().routine);
    const Configuration& configuration = GetParam().configuration;
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    constexpr size_t elements = kSolved * kSolved;

    const BufferSet direct(routine, kFirstFence, elements);
    const DirectRun run =
        runDirectly(env, routine, validArgumentsWith(routine, direct, inversesSizes(configuration, 0), configuration));
    ASSERT_EQ(run.status, CLBlastSuccess) << "the direct call";
    ASSERT_EQ(run.allocations.size(), 2u) << "CLBlast allocated more than its copy of B and the inverses";
    const size_t inverses = *std::max_element(run.allocations.begin(), run.allocations.end());

    for (const auto& [limitBytes, status] : {std::pair<size_t, CLBlastStatusCode>{inverses, CLBlastInsufficientMemoryA},
                                             {inverses - 1, CLBlastInvalidBufferSize}})
    {
        const ReportedAllocationLimit limit(limitBytes);
        const BufferSet buffers(routine, kFirstFence, elements);
        const RoutineCall call(env, routine,
                               validArgumentsWith(routine, buffers, inversesSizes(configuration, -1), configuration));
        SCOPED_TRACE("a limit of " + std::to_string(limitBytes) + " bytes");
        expectRefusedThroughJava(env, call, buffers, status);
    }
}

INSTANTIATE_TEST_SUITE_P(KOffAMultipleOf16, TriangularInversesTest,
                         testing::ValuesIn(inEveryConfiguration({"CLBlastStrsm", "CLBlastZtrsm"})), caseName);

// On a device that makes them, CLBlast's temporaries of more than 2^31 elements are refused with
// CLBlastNotImplemented: the copy and pad kernels fill each up to its last element, past an int. One of
// exactly 2^31 elements goes to CLBlast, which refuses the real, small buffers here as the direct call
// does; the caller's buffers are reported to the library as large as the calls need. Where the device
// refuses such a temporary, the allocation's status comes first, as the allocation precedes the kernels.
// The sizes come from the tiles in effect for the device, which CLBlast's tuning sets.
constexpr size_t kIntElements = size_t{1} << 31;
constexpr cl_ulong kBeyondEveryTemporary = cl_ulong{1} << 40;

// A case's sizes and the bytes of CLBlast's largest temporary for them: 4 bytes an element.
struct TemporaryOfSizes
{
    Sizes sizes;
    size_t temporaryBytes;
};

// A row-major gemm with A transposed and B not, every offset 0, leading dimensions the least and k one k
// tile: only C takes a temporary (its transpose), of 2^31 elements on tiles that divide m and n. B's offset
// of 1 gives B one too, of k × n elements.
TemporaryOfSizes gemmOfAnIntOfC(const GemmTiles& tiles, bool pastAnInt)
{
    constexpr int64_t m = 65536, n = 32768;
    const auto k = static_cast<int64_t>(tiles.k);
    const size_t elements = kIntElements + (pastAnInt ? static_cast<size_t>(k * n) : 0);
    return {{{"m", m}, {"n", n}, {"k", k}, {"a_offset", 0}, {"a_ld", m}, {"b_offset", pastAnInt ? 1 : 0}, {"b_ld", n},
             {"c_offset", 0}, {"c_ld", n}},
            elements * sizeof(float)};
}

// A column-major syrk of one row: A padded to n^ × k^, n^ the m tile padded to the n tile (the larger of
// two powers of two), k^ k padded to the k tile; k fills 2^31 elements, or passes them by one k tile.
TemporaryOfSizes rankUpdateOfOneRow(const GemmTiles& tiles, bool pastAnInt)
{
    const size_t paddedN = ceiled(tiles.m, tiles.n);
    const auto k = static_cast<int64_t>(kIntElements / paddedN) + (pastAnInt ? 1 : 0);
    const size_t elements = kIntElements + (pastAnInt ? paddedN * tiles.k : 0);
    return {{{"n", 1}, {"k", k}, {"a_offset", 0}, {"a_ld", 1}, {"c_offset", 0}, {"c_ld", 1}}, elements * sizeof(float)};
}

struct IndexedTemporaryCase
{
    const char* name;
    const char* routine;
    Configuration configuration;
    TemporaryOfSizes (*sizesOn)(const GemmTiles& tiles, bool pastAnInt);
    bool pastAnInt;
    cl_ulong deviceLimit;
    // 0 where the call goes to CLBlast.
    CLBlastStatusCode refusal;
};

void PrintTo(const IndexedTemporaryCase& indexedCase, std::ostream* out) { *out << indexedCase.name; }

const Configuration kRowMajorATransposed{"RowMajorATransposed", CLBlastLayoutRowMajor, CLBlastTransposeYes,
    CLBlastTransposeNo, CLBlastTriangleUpper, CLBlastSideLeft, CLBlastDiagonalNonUnit};

std::vector<IndexedTemporaryCase> indexedTemporaryCases()
{
    constexpr cl_ulong intBytes = kIntElements * sizeof(float);
    return {
        {"GemmTemporaryOfAnInt", "CLBlastSgemm", kRowMajorATransposed, gemmOfAnIntOfC, false, kBeyondEveryTemporary,
         CLBlastSuccess},
        {"GemmTemporaryPastAnInt", "CLBlastSgemm", kRowMajorATransposed, gemmOfAnIntOfC, true, kBeyondEveryTemporary,
         CLBlastNotImplemented},
        {"GemmTemporaryPastAnIntThatTheDeviceRefuses", "CLBlastSgemm", kRowMajorATransposed, gemmOfAnIntOfC, true,
         intBytes, CLBlastInvalidBufferSize},
        {"RankUpdateTemporaryOfAnInt", "CLBlastSsyrk", kColumnMajor, rankUpdateOfOneRow, false, kBeyondEveryTemporary,
         CLBlastSuccess},
        {"RankUpdateTemporaryPastAnInt", "CLBlastSsyrk", kColumnMajor, rankUpdateOfOneRow, true, kBeyondEveryTemporary,
         CLBlastNotImplemented},
    };
}

// CLBlast's largest temporary for the call, from its gemm size query or the rank updates' tiles as the
// library reads them from that query.
size_t largestTemporary(const Routine& routine, const Configuration& configuration, const Sizes& sizes)
{
    const auto size = [&](const char* parameter) { return static_cast<size_t>(sizeNamed(sizes, parameter)); };
    cl_command_queue queue = testDevice().queue;
    size_t bytes = 0;
    if (routineStem(routine.name) == "gemm")
    {
        EXPECT_EQ(CLBlastSGemmTempBufferSize(configuration.layout, configuration.aTranspose, configuration.bTranspose,
                      size("m"), size("n"), size("k"), size("a_offset"), size("a_ld"), size("b_offset"), size("b_ld"),
                      size("c_offset"), size("c_ld"), &queue, &bytes),
                  CLBlastSuccess);
    }
    else
    {
        const RankUpdateTemporary<float> temporary{size("n"), size("k")};
        EXPECT_TRUE(temporary.bytes(&queue, bytes));
    }
    return bytes;
}

class IndexedTemporaryTest : public testing::TestWithParam<IndexedTemporaryCase>
{
};

TEST_P(IndexedTemporaryTest, TemporaryPastAnIntIsRefusedOnADeviceThatMakesIt)
{
    const IndexedTemporaryCase& indexedCase = GetParam();
    const GemmTiles tiles = gemmTiles(CLBlastPrecisionSingle);
    const TemporaryOfSizes built = indexedCase.sizesOn(tiles, indexedCase.pastAnInt);
    const FencedCall fenced(indexedCase.routine, built.sizes, indexedCase.configuration);
    ASSERT_EQ(largestTemporary(fenced.routine, indexedCase.configuration, built.sizes), built.temporaryBytes)
        << "the case's temporary on this device's tiles, m " << tiles.m << ", n " << tiles.n << ", k " << tiles.k;

    std::map<cl_mem, size_t> reported;
    for (const std::string& buffer : fenced.buffers.names()) reported[fenced.buffers.handle(buffer)] = size_t{1} << 40;
    const ReportedBufferSizes held(reported);
    const ReportedAllocationLimit limit(indexedCase.deviceLimit);
    if (indexedCase.refusal != CLBlastSuccess)
    {
        expectRefusedThroughJava(fenced.env, fenced.call, fenced.buffers, indexedCase.refusal);
        return;
    }
    expectCLBlastsOwnRefusalThroughJava(fenced);
}

INSTANTIATE_TEST_SUITE_P(Level3, IndexedTemporaryTest, testing::ValuesIn(indexedTemporaryCases()),
                         [](const testing::TestParamInfo<IndexedTemporaryCase>& info) {
                             return std::string(info.param.name);
                         });

// Below the sizes whose temporaries could pass what every device allocates, the library asks nothing,
// whatever the device would answer: at once for all sizes below 512, from a bound out of line above.
TEST(TemporaryCost, CallsWhoseTemporariesEveryDeviceMakesAskNoLimit)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    const Routine& routine = routineNamed("CLBlastSgemm");
    const Sizes small = {{"m", 64}, {"n", 64}, {"k", 64}, {"a_ld", 64}, {"b_ld", 64}, {"c_ld", 64}};
    const Sizes longer = {{"m", 16}, {"n", 16}, {"k", 1024}, {"a_ld", 1024}, {"b_ld", 1024}, {"c_ld", 16}};
    for (const Sizes& sizes : {small, longer})
    {
        const BufferSet buffers(routine, kFirstFence, 16 * 1024 + 64);
        const ReportedAllocationLimit limit(1);
        RoutineCall call(env, routine, validArgumentsWith(routine, buffers, sizes));
        EXPECT_EQ(call.throughJava(), CLBlastSuccess);
        expectNoPendingException(env, routine.name.c_str());
        call.finishJava();
        EXPECT_EQ(limit.queries(), 0u) << "k=" << sizes[2].second;
    }
}

// The rank updates' temporaries on tiles of other sizes: m and n tiles of 48 and 32, which pad n to
// different sizes in one order and the other. CLBlast's tuning is overridden in a process of its own;
// there the guard finds the tiles from the size query. Some of these shapes fail in CLBlast's kernel
// (-55) after the allocation: Java gets that status too.
struct RetunedCase
{
    const char* routine;
    int64_t n;
};

bool matchesAtTheLimit(const RetunedCase& retuned)
{
    const Routine& routine = routineNamed(retuned.routine);
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    Sizes sizes = {{"n", retuned.n}, {"k", kLong}, {"a_ld", kLong}, {"c_ld", retuned.n}};
    if (routine.hasParameter("b_ld")) sizes.push_back({"b_ld", kLong});
    const size_t elements = static_cast<size_t>(retuned.n * kLong + 64);
    const BufferSet direct(routine, kFirstFence, elements);
    const DirectRun run = runDirectly(env, routine, validArgumentsWith(routine, direct, sizes));
    if (run.allocations.empty()) return false;
    const CLBlastStatusCode status = run.status;
    const size_t largest = *std::max_element(run.allocations.begin(), run.allocations.end());
    const auto javaStatus = [&](size_t limitBytes) {
        const ReportedAllocationLimit limit(limitBytes);
        const BufferSet buffers(routine, kFirstFence, elements);
        RoutineCall call(env, routine, validArgumentsWith(routine, buffers, sizes));
        const jint result = call.throughJava();
        clFinish(testDevice().queue);
        return env->ExceptionCheck() ? BINDING_FAILURE : result;
    };
    const jint atTheLimit = javaStatus(largest);
    const jint belowIt = javaStatus(largest - 1);
    std::fprintf(stderr, "%s n=%lld: direct %d allocating %zu bytes at most; through Java %d at that limit, %d below\n",
                 retuned.routine, static_cast<long long>(retuned.n), status, largest, atTheLimit, belowIt);
    return atTheLimit == status && belowIt == CLBlastInvalidBufferSize;
}

TEST(RetunedTiles, RankUpdatesRunAtTheLimitAndAreRefusedOneByteBelow)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto retuneAndCall = [] {
        const char* names[] = {"GEMMK", "KREG", "KWG", "KWI", "MDIMA", "MDIMC", "MWG", "NDIMB",
                               "NDIMC", "NWG", "SA", "SB", "STRM", "STRN", "VWM", "VWN"};
        const size_t values[] = {0, 1, 16, 2, 8, 8, 48, 8, 8, 32, 0, 0, 0, 0, 2, 2};
        for (CLBlastPrecision precision : {CLBlastPrecisionSingle, CLBlastPrecisionComplexSingle})
        {
            if (CLBlastOverrideParameters(testDevice().device, "Xgemm", precision, 16, names, values) != CLBlastSuccess)
            {
                std::exit(2);
            }
        }
        for (const RetunedCase& retuned : {RetunedCase{"CLBlastSsyrk", 20}, RetunedCase{"CLBlastSsyrk", 70},
                                           RetunedCase{"CLBlastCher2k", 100}})
        {
            if (!matchesAtTheLimit(retuned)) std::exit(1);
        }
        std::exit(0);
    };
    EXPECT_EXIT(retuneAndCall(), testing::ExitedWithCode(0), "");
}

// Direct calls that end the process: spans that wrap pass CLBlast's tests on small buffers, and the
// device then refuses the buffer CLBlast allocates before its first kernel. Through Java they are
// refused with CLBlastInvalidBufferSize, which stands over the buffer that the wrapped span reaches
// outside, as no kernel has run. The arguments are those of RoutineArgumentTable.h but for the case's:
// row-major, left side, A not transposed, B transposed.
struct EndsProcessCase
{
    const char* name;
    const char* routine;
    Sizes sizes;
};

void PrintTo(const EndsProcessCase& endsCase, std::ostream* out) { *out << endsCase.name; }

// The offset that wraps a matrix's span of `one` elements in `two` runs `ld` apart to one element.
int64_t wrappingOffset(int64_t one, int64_t two, int64_t ld) { return 1 - (ld * (two - 1) + one); }

std::vector<EndsProcessCase> endsProcessCases()
{
    constexpr int64_t kGemm = 28001;
    constexpr int64_t kSquare = int64_t{1} << 17;
    constexpr int64_t kSolve = int64_t{1} << 28;
    const int64_t gemmOffset = wrappingOffset(kGemm, kGemm, kGemm);
    return {
        // Padded to tiles, the three 28001×28001 matrices need more than 9 GB in one buffer.
        {"SgemmTemporary", "CLBlastSgemm",
         {{"m", kGemm}, {"n", kGemm}, {"k", kGemm}, {"a_ld", kGemm}, {"b_ld", kGemm}, {"c_ld", kGemm},
          {"a_offset", gemmOffset}, {"b_offset", gemmOffset}, {"c_offset", gemmOffset}}},
        // A made full: 2^34 elements.
        {"SsymmSquareA", "CLBlastSsymm",
         {{"m", kSquare}, {"n", 1}, {"a_ld", kSquare}, {"a_offset", wrappingOffset(kSquare, kSquare, kSquare)},
          {"b_ld", 1}, {"c_ld", 1}}},
        {"StrmmSquareA", "CLBlastStrmm",
         {{"m", kSquare}, {"n", 1}, {"a_ld", kSquare}, {"a_offset", wrappingOffset(kSquare, kSquare, kSquare)},
          {"b_ld", 1}, {"b_offset", wrappingOffset(1, kSquare, 1)}}},
        // The inverses of A's diagonal blocks: 2^32 elements.
        {"StrsmInverses", "CLBlastStrsm",
         {{"m", kSolve}, {"n", 1}, {"a_ld", kSolve}, {"a_offset", wrappingOffset(kSolve, kSolve, kSolve)},
          {"b_ld", 1}, {"b_offset", wrappingOffset(1, kSolve, 1)}}},
        // A padded to n^ × k^: the 2^30 elements of k times n^, a whole tile.
        {"SsyrkPaddedA", "CLBlastSsyrk",
         {{"n", 1}, {"k", kSolve * 4}, {"a_ld", kSolve * 4}, {"a_offset", wrappingOffset(kSolve * 4, 1, kSolve * 4)}}},
    };
}

class EndsProcessTest : public testing::TestWithParam<EndsProcessCase>
{
};

TEST_P(EndsProcessTest, DirectCallEndsTheProcessAndTheJavaCallIsRefused)
{
    const FencedCall fenced(GetParam().routine, GetParam().sizes);
    // A process of its own, started afresh, not forked from this one with its JVM and OpenCL threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(fenced.call.direct(), "") << "the direct call does not end the process";
    expectRefusedThroughJava(fenced.env, fenced.call, fenced.buffers, CLBlastInvalidBufferSize);
}

INSTANTIATE_TEST_SUITE_P(Level3, EndsProcessTest, testing::ValuesIn(endsProcessCases()),
                         [](const testing::TestParamInfo<EndsProcessCase>& info) { return std::string(info.param.name); });
}
