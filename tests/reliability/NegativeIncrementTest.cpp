// Negative increments. CLBlast 1.5.3 takes increments as size_t, but its kernels index with them as
// signed values: a negative increment with an offset that keeps every access inside the buffer
// traverses the vector backwards, as reference BLAS does, and must reach CLBlast from Java. CLBlast's
// own test of such a vector counts from the lowest element only, so it also lets through vectors that
// start past the buffer's end or reach one element before its start; those must be refused. So must
// a negative offset under a positive increment, where the triangular routines' copy of x runs past
// x's buffer: the device refuses that copy from a plain buffer, but not every device from a
// sub-buffer. CLBlast's refusal of a later operand comes first where it makes it before any kernel;
// symm and hemm fill a square copy of A before they test B and C, so there a matrix A that starts
// before its buffer is refused, whatever CLBlast says of B and C.
//
// Each case is judged against the direct call (GuardedCalls.h).

#include <gtest/gtest.h>

#include "GuardedCalls.h"
#include "RoutineArgumentTable.h"
#include "Routines.h"
#include "TestJvm.h"
#include "TestOpenCL.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr CLBlastStatusCode kX = CLBlastInsufficientMemoryX;
constexpr CLBlastStatusCode kY = CLBlastInsufficientMemoryY;
constexpr CLBlastStatusCode kA = CLBlastInsufficientMemoryA;

Sizes join(std::initializer_list<Sizes> parts)
{
    Sizes joined;
    for (const Sizes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// The vector named "x" or "y" of `length` elements, `step` apart from its last element back to element 0.
Sizes backwards(const std::string& vector, int64_t length, int64_t step = 1)
{
    return {{vector + "_inc", -step}, {vector + "_offset", (length - 1) * step}};
}

// Backwards, one element short: its last access is the element before the buffer.
Sizes oneBeforeTheStart(const std::string& vector, int64_t length)
{
    Sizes sizes = backwards(vector, length);
    sizes[1].second -= 1;
    return sizes;
}

// Backwards from the element after the buffer's last one.
Sizes pastTheEnd(const std::string& vector)
{
    Sizes sizes = backwards(vector, 1);
    sizes[1].second = static_cast<int64_t>(BUFFER_ELEMENTS);
    return sizes;
}

// The table's other arguments are the valid ones of RoutineArgumentTable.h: row-major, no transpose,
// upper triangle; every vector is n long but y of gemv and gbmv and x of ger, geru and gerc, m long.
const int64_t n = sizeArgument("n");
const int64_t m = sizeArgument("m");

std::vector<GuardedCase> negativeIncrementCases()
{
    std::vector<GuardedCase> cases = {
        // Level 1
        {"SaxpyBackwardsX", "CLBlastSaxpy", {{"n", 4}, {"x_offset", 3}, {"x_inc", -1}}, runs()},
        {"SaxpyXOneBeforeTheStart", "CLBlastSaxpy", {{"n", 4}, {"x_offset", 2}, {"x_inc", -1}}, refused(kX)},
        {"SaxpyXTwoBeforeTheStart", "CLBlastSaxpy", {{"n", 4}, {"x_offset", 1}, {"x_inc", -1}}, clblastRefuses(kX)},
        {"SaxpyXPastTheEnd", "CLBlastSaxpy", join({{{"n", 4}}, pastTheEnd("x")}), refused(kX)},
        {"SaxpyXOutsideButYIncrementZero", "CLBlastSaxpy", join({oneBeforeTheStart("x", n), {{"y_inc", 0}}}),
         clblastRefuses(CLBlastInvalidIncrementY)},
        {"SaxpyBackwardsYInSteps", "CLBlastSaxpy", backwards("y", n, 3), runs()},
        {"SswapBothBackwards", "CLBlastSswap", join({backwards("x", n), backwards("y", n, 2)}), runs()},
        {"SswapYPastTheEnd", "CLBlastSswap", pastTheEnd("y"), refused(kY)},
        {"SswapBothOutsideNamesX", "CLBlastSswap", join({oneBeforeTheStart("x", n), pastTheEnd("y")}), refused(kX)},
        {"SscalBackwards", "CLBlastSscal", backwards("x", n), runs()},
        {"SscalOneBeforeTheStartInSteps", "CLBlastSscal", {{"x_offset", 11}, {"x_inc", -2}}, refused(kX)},
        {"ScopyBackwardsY", "CLBlastScopy", {{"n", 4}, {"y_offset", 3}, {"y_inc", -1}}, runs()},
        {"ScopyYOneBeforeTheStart", "CLBlastScopy", {{"n", 4}, {"y_offset", 2}, {"y_inc", -1}}, refused(kY)},
        {"SdotBackwardsX", "CLBlastSdot", {{"n", 2}, {"x_offset", 1}, {"x_inc", -1}}, runs()},
        {"SdotYOneBeforeTheStart", "CLBlastSdot", oneBeforeTheStart("y", n), refused(kY)},
        {"CdotuBothBackwards", "CLBlastCdotu", join({backwards("x", n), backwards("y", n)}), runs()},
        {"CdotcBackwardsY", "CLBlastCdotc", backwards("y", n, 4), runs()},
        {"CdotcXPastTheEnd", "CLBlastCdotc", pastTheEnd("x"), refused(kX)},
        {"Snrm2BackwardsX", "CLBlastSnrm2", {{"n", 2}, {"x_offset", 1}, {"x_inc", -1}}, runs()},
        {"Snrm2XPastTheEnd", "CLBlastSnrm2", pastTheEnd("x"), refused(kX)},
        {"SasumBackwardsInSteps", "CLBlastSasum", backwards("x", n, 2), runs()},
        {"SasumXOneBeforeTheStart", "CLBlastSasum", oneBeforeTheStart("x", n), refused(kX)},
        {"SsumBackwards", "CLBlastSsum", backwards("x", n), runs()},
        {"SsumXPastTheEnd", "CLBlastSsum", pastTheEnd("x"), refused(kX)},
        {"iSamaxBackwards", "CLBlastiSamax", backwards("x", n), runs()},
        {"iSamaxXOneBeforeTheStart", "CLBlastiSamax", oneBeforeTheStart("x", n), refused(kX)},
        {"iSmaxBackwards", "CLBlastiSmax", backwards("x", n, 3), runs()},
        {"iSminXPastTheEnd", "CLBlastiSmin", pastTheEnd("x"), refused(kX)},

        // Level 2: x of n and y of m elements in gemv and gbmv, both of n in the others
        {"SgemvBackwardsX", "CLBlastSgemv", {{"m", 2}, {"n", 2}, {"x_offset", 1}, {"x_inc", -1}}, runs()},
        {"SgemvXOneBeforeTheStart", "CLBlastSgemv", oneBeforeTheStart("x", n), refused(kX)},
        {"SgemvBackwardsY", "CLBlastSgemv", backwards("y", m), runs()},
        {"SgemvYOneBeforeTheStart", "CLBlastSgemv", oneBeforeTheStart("y", m), refused(kY)},
        {"SgemvBothOutsideNamesX", "CLBlastSgemv", join({oneBeforeTheStart("x", n), pastTheEnd("y")}), refused(kX)},
        {"SgemvXOutsideButYIncrementZero", "CLBlastSgemv", join({oneBeforeTheStart("x", n), {{"y_inc", 0}}}),
         clblastRefuses(CLBlastInvalidIncrementY)},
        {"SgbmvBothBackwards", "CLBlastSgbmv", join({backwards("x", n), backwards("y", m)}), runs()},
        {"SgbmvXOneBeforeTheStart", "CLBlastSgbmv", oneBeforeTheStart("x", n), refused(kX)},
        {"SgbmvYPastTheEnd", "CLBlastSgbmv", pastTheEnd("y"), refused(kY)},
        {"ChemvBackwardsX", "CLBlastChemv", backwards("x", n), runs()},
        {"ChemvYOneBeforeTheStart", "CLBlastChemv", oneBeforeTheStart("y", n), refused(kY)},
        {"ChbmvBackwardsY", "CLBlastChbmv", backwards("y", n), runs()},
        {"ChbmvXPastTheEnd", "CLBlastChbmv", pastTheEnd("x"), refused(kX)},
        {"ChpmvBothBackwards", "CLBlastChpmv", join({backwards("x", n, 2), backwards("y", n)}), runs()},
        {"ChpmvYPastTheEnd", "CLBlastChpmv", pastTheEnd("y"), refused(kY)},
        {"SsymvBackwardsX", "CLBlastSsymv", backwards("x", n), runs()},
        {"SsymvXOneBeforeTheStart", "CLBlastSsymv", oneBeforeTheStart("x", n), refused(kX)},
        {"SsbmvBackwardsY", "CLBlastSsbmv", backwards("y", n), runs()},
        {"SsbmvYOneBeforeTheStart", "CLBlastSsbmv", oneBeforeTheStart("y", n), refused(kY)},
        {"SspmvBothBackwards", "CLBlastSspmv", join({backwards("x", n), backwards("y", n)}), runs()},
        {"SspmvXPastTheEnd", "CLBlastSspmv", pastTheEnd("x"), refused(kX)},

        // trmv, tbmv, tpmv and trsv copy x into a buffer of n * x_inc + x_offset elements, which
        // wraps around for a vector that runs back to its buffer's start.
        {"StrmvBackwards", "CLBlastStrmv", backwards("x", n), endsProcess()},
        {"StrmvBackwardsWithoutRoomForItsCopy", "CLBlastStrmv", {{"x_offset", n}, {"x_inc", -1}},
         clblastRefuses(CLBlastInvalidMemObject)},
        {"StrmvBackwardsWithRoomForItsCopy", "CLBlastStrmv", {{"x_offset", 20}, {"x_inc", -1}}, clblastRefuses(kX)},
        {"StbmvBackwards", "CLBlastStbmv", backwards("x", n), endsProcess()},
        {"StbmvBackwardsWithRoomForItsCopy", "CLBlastStbmv", {{"x_offset", 20}, {"x_inc", -1}}, clblastRefuses(kX)},
        {"StpmvBackwards", "CLBlastStpmv", backwards("x", n), endsProcess()},
        {"StpmvBackwardsWithRoomForItsCopy", "CLBlastStpmv", {{"x_offset", 20}, {"x_inc", -1}}, clblastRefuses(kX)},
        {"StrsvBackwards", "CLBlastStrsv", backwards("x", n), endsProcess()},
        {"StrsvBackwardsWithoutRoomForItsCopy", "CLBlastStrsv", {{"x_offset", n}, {"x_inc", -1}},
         clblastRefuses(CLBlastInvalidMemObject)},
        // The copy is too short for the vector: the solve writes past its end.
        {"StrsvBackwardsWithRoomForItsCopy", "CLBlastStrsv", {{"x_offset", 20}, {"x_inc", -1}}, refused(kX)},
        {"StbsvBackwards", "CLBlastStbsv", backwards("x", n), clblastRefuses(CLBlastNotImplemented)},
        {"StbsvXOneBeforeTheStart", "CLBlastStbsv", oneBeforeTheStart("x", n), clblastRefuses(CLBlastNotImplemented)},
        {"StpsvBackwards", "CLBlastStpsv", backwards("x", n), clblastRefuses(CLBlastNotImplemented)},

        // Rank updates: x of m and y of n elements in ger, geru and gerc
        {"SgerBackwardsX", "CLBlastSger", {{"m", 2}, {"n", 2}, {"x_offset", 1}, {"x_inc", -1}}, runs()},
        {"SgerXPastTheEnd", "CLBlastSger", pastTheEnd("x"), refused(kX)},
        {"SgerYOneBeforeTheStart", "CLBlastSger", oneBeforeTheStart("y", n), refused(kY)},
        {"CgeruBothBackwards", "CLBlastCgeru", join({backwards("x", m), backwards("y", n)}), runs()},
        {"CgercBackwardsY", "CLBlastCgerc", backwards("y", n, 2), runs()},
        {"CgercXOneBeforeTheStart", "CLBlastCgerc", oneBeforeTheStart("x", m), refused(kX)},
        {"CherBackwards", "CLBlastCher", backwards("x", n), runs()},
        {"CherXOneBeforeTheStart", "CLBlastCher", oneBeforeTheStart("x", n), refused(kX)},
        {"ChprBackwards", "CLBlastChpr", backwards("x", n, 3), runs()},
        {"ChprXPastTheEnd", "CLBlastChpr", pastTheEnd("x"), refused(kX)},
        {"SsyrBackwards", "CLBlastSsyr", backwards("x", n), runs()},
        {"SsyrXOneBeforeTheStart", "CLBlastSsyr", oneBeforeTheStart("x", n), refused(kX)},
        {"SsprBackwards", "CLBlastSspr", backwards("x", n), runs()},
        {"SsprXPastTheEnd", "CLBlastSspr", pastTheEnd("x"), refused(kX)},
        {"Cher2BothBackwards", "CLBlastCher2", join({backwards("x", n), backwards("y", n)}), runs()},
        {"Cher2YOneBeforeTheStart", "CLBlastCher2", oneBeforeTheStart("y", n), refused(kY)},
        {"Chpr2BackwardsY", "CLBlastChpr2", backwards("y", n), runs()},
        {"Chpr2XPastTheEnd", "CLBlastChpr2", pastTheEnd("x"), refused(kX)},
        {"Ssyr2BackwardsX", "CLBlastSsyr2", backwards("x", n, 2), runs()},
        {"Ssyr2YPastTheEnd", "CLBlastSsyr2", pastTheEnd("y"), refused(kY)},
        {"Sspr2BothBackwards", "CLBlastSspr2", join({backwards("x", n), backwards("y", n)}), runs()},
        {"Sspr2XOneBeforeTheStart", "CLBlastSspr2", oneBeforeTheStart("x", n), refused(kX)},
        {"StrmvCopyLargerThanTheDeviceAllocates", "CLBlastStrmv", {{"n", int64_t{1} << 27}, {"x_inc", int64_t{1} << 27}},
         endsProcess()},

        // Level 3: the direct call reads before A into its square copy, then refuses B or C.
        {"SsymmAOneBeforeTheStartButLeadingDimensionOfBTooSmall", "CLBlastSsymm", {{"a_offset", -1}, {"b_ld", 4}},
         refused(kA)},
        {"SsymmRightSideAOneBeforeTheStartButCTooSmall", "CLBlastSsymm", {{"a_offset", -1}, {"c_offset", 200}},
         refused(kA), {}, configurations()[1]},
        {"ChemmRightSideAOneBeforeTheStartButBTooSmall", "CLBlastChemm", {{"a_offset", -1}, {"b_offset", 200}},
         refused(kA), {}, configurations()[1]},
        {"ChemmAOneBeforeTheStartButLeadingDimensionOfCTooSmall", "CLBlastChemm", {{"a_offset", -1}, {"c_ld", 4}},
         refused(kA)},
    };
    // The copy of n * x_inc + x_offset elements runs past x's buffer of 160 for an increment of 24,
    // whose last access, 6 * 24 + x_offset, lies inside it: from a negative offset, and from offset 0
    // with sizes small enough to need no other check. For an increment of 1 and an offset of -n the
    // copy is empty.
    for (const char* stem : {"trmv", "tbmv", "tpmv", "trsv"})
    {
        for (const char* precision : {"S", "C"})
        {
            const std::string routine = std::string("CLBlast") + precision + stem;
            for (int64_t offset : {0, -1, -2})
            {
                cases.push_back({routine.substr(7) + "CopyPastXFromOffset" + (offset < 0 ? "Minus" : "") + std::to_string(-offset), routine,
                                 {{"x_offset", offset}, {"x_inc", 24}}, copyRefused(CLBlastInvalidValue)});
            }
            cases.push_back({routine.substr(7) + "EmptyCopy", routine, {{"x_offset", -n}, {"x_inc", 1}},
                             copyRefused(CLBlastInvalidMemObject)});
        }
    }
    return cases;
}

class NegativeIncrementTest : public testing::TestWithParam<GuardedCase>
{
};

TEST_P(NegativeIncrementTest, DirectCallHasTheCasesOutcomeAndTheJavaCallFollowsIt)
{
    expectJavaCallFollowsTheDirectOne(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Families, NegativeIncrementTest, testing::ValuesIn(negativeIncrementCases()),
                         [](const testing::TestParamInfo<GuardedCase>& info) { return info.param.name; });

// What a Java caller gets is reference BLAS's traversal: x from its last element back to its first.
TEST(NegativeIncrementReference, SaxpyAddsXInReverseOrder)
{
    const Routine& routine = routineNamed("CLBlastSaxpy");
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    const std::vector<float> x = {1, 2, 3, 4};
    const std::vector<float> y = {10, 20, 30, 40};
    const DeviceBuffer xBuffer(x.data(), x.size() * sizeof(float));
    const DeviceBuffer yBuffer(y.data(), y.size() * sizeof(float));
    std::vector<NativeValue> arguments(routine.parameters.size());
    const auto argument = [&](const char* parameter) -> NativeValue& { return arguments[parameterIndex(routine, parameter)]; };
    argument("n").integer = 4;
    argument("alpha").real = 1;
    argument("x_buffer").pointer = xBuffer.handle();
    argument("x_offset").integer = 3;
    argument("x_inc").integer = -1;
    argument("y_buffer").pointer = yBuffer.handle();
    argument("y_inc").integer = 1;

    RoutineCall call(env, routine, arguments);
    const jint status = call.throughJava();
    expectNoPendingException(env, routine.name.c_str());
    ASSERT_EQ(status, CLBlastSuccess);
    call.finishJava();
    EXPECT_EQ(yBuffer.readAs<float>(), (std::vector<float>{14, 23, 32, 41}));
}
}
