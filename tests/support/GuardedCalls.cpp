#include "GuardedCalls.h"

#include "FencedAllocations.h"
#include "RefusedCalls.h"
#include "TestJvm.h"
#include "TestOpenCL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace
{
// One call on fresh buffers, between margins of one sentinel or plain, and what it left.
struct Observation
{
    int status = 0;
    bool eventFilled = false;
    std::map<std::string, std::vector<unsigned char>> inside;
    std::map<std::string, std::vector<unsigned char>> withMargins;
    bool marginsIntact = true;
    bool clblastsOwnMarginsIntact = true;
    std::vector<std::vector<unsigned char>> clblastsOwn;
    bool untouched = true;
};

// Empty where the Java call left a buffer and its margins as the direct call did.
std::string firstDifference(const std::vector<unsigned char>& throughJava, const std::vector<unsigned char>& direct)
{
    if (throughJava == direct) return "";
    const auto differing = std::mismatch(throughJava.begin(), throughJava.end(), direct.begin(), direct.end()).first;
    return "byte " + std::to_string(differing - throughJava.begin()) + " of the enclosing buffer differs from the direct call's";
}

// Whether the direct call read or wrote outside a buffer, CLBlast's own included. What CLBlast read
// outside may reach its own buffers alone, when it refuses a later operand after a kernel.
bool touchedOutside(const Observation& first, const Observation& second)
{
    return !first.marginsIntact || !second.marginsIntact || !first.clblastsOwnMarginsIntact
        || !second.clblastsOwnMarginsIntact || first.status != second.status || first.inside != second.inside
        || first.clblastsOwn != second.clblastsOwn;
}

class GuardedCall
{
public:
    explicit GuardedCall(const GuardedCase& guardedCase)
        : case_(guardedCase), routine_(routineNamed(guardedCase.routine))
    {
    }

    // Plain buffers, without a fence, are those whose copy past the end the device refuses.
    Observation callDirectly(std::optional<Fence> fence) const
    {
        const BufferSet buffers(routine_, fence, BUFFER_ELEMENTS, case_.bytes);
        RoutineCall call(env_, routine_, arguments(buffers));
        Observation observation;
        {
            std::optional<FencedAllocations> clblastsOwn;
            if (fence) clblastsOwn.emplace(*fence);
            observation.status = call.direct();
            observation.eventFilled = call.directEvent() != nullptr;
            call.finishDirect();
            clFinish(testDevice().queue);
            observation.clblastsOwnMarginsIntact = !clblastsOwn || clblastsOwn->marginsIntact();
            if (clblastsOwn) observation.clblastsOwn = clblastsOwn->contents();
        }
        for (const std::string& buffer : buffers.names())
        {
            observation.inside[buffer] = buffers.read(buffer);
            observation.withMargins[buffer] = buffers.readWithMargins(buffer);
        }
        observation.marginsIntact = buffers.marginsIntact();
        observation.untouched = buffers.untouched() && observation.clblastsOwnMarginsIntact;
        return observation;
    }

    // The Java call on buffers like those of the first direct call: the same status, event and bytes.
    void expectJavaLike(const Observation& direct) const
    {
        const BufferSet buffers(routine_, kFirstFence, BUFFER_ELEMENTS, case_.bytes);
        RoutineCall call(env_, routine_, arguments(buffers));
        EXPECT_EQ(call.throughJava(), direct.status);
        expectNoPendingException(env_, routine_.name.c_str());
        if (direct.eventFilled)
        {
            EXPECT_NE(call.javaEventPointer(), 0);
            EXPECT_NO_THROW(call.finishJava());
        }
        else
        {
            EXPECT_EQ(call.javaEventPointer(), 0);
        }
        clFinish(testDevice().queue);
        for (const std::string& buffer : buffers.names())
        {
            EXPECT_EQ(firstDifference(buffers.readWithMargins(buffer), direct.withMargins.at(buffer)), "") << buffer;
        }
    }

    void expectJavaRefused() const
    {
        const BufferSet buffers(routine_, kFirstFence, BUFFER_ELEMENTS, case_.bytes);
        const RoutineCall call(env_, routine_, arguments(buffers));
        expectRefusedThroughJava(env_, call, buffers, case_.expected.status);
    }

private:
    std::vector<NativeValue> arguments(const BufferSet& buffers) const
    {
        return validArgumentsWith(routine_, buffers, case_.sizes, case_.configuration);
    }

    const GuardedCase& case_;
    const Routine& routine_;
    JNIEnv* env_ = testEnv();
    LocalFrame frame_{env_};
};
}

void expectJavaCallFollowsTheDirectOne(const GuardedCase& guardedCase)
{
    const GuardedCall call(guardedCase);
    const Expected& expected = guardedCase.expected;
    if (expected.outcome == Outcome::EndsProcess)
    {
        // The direct call runs in a process of its own, started afresh, not forked from this one
        // with its JVM and OpenCL threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_DEATH(call.callDirectly(kFirstFence), "") << "the direct call does not end the process";
        call.expectJavaRefused();
        return;
    }
    if (expected.outcome == Outcome::CopyRefused)
    {
        const Observation plain = call.callDirectly(std::nullopt);
        EXPECT_EQ(plain.status, expected.status) << "the direct call on plain buffers";
        EXPECT_TRUE(plain.untouched) << "the direct call on plain buffers changed a buffer";
        call.expectJavaRefused();
        return;
    }

    const Observation first = call.callDirectly(kFirstFence);
    const Observation second = call.callDirectly(kSecondFence);
    const bool outside = touchedOutside(first, second);
    switch (expected.outcome)
    {
    case Outcome::Runs:
        EXPECT_EQ(first.status, CLBlastSuccess) << "the direct call";
        EXPECT_FALSE(outside) << "the direct call reads or writes outside its buffers";
        call.expectJavaLike(first);
        break;
    case Outcome::CLBlastRefuses:
        EXPECT_EQ(first.status, expected.status) << "the direct call";
        EXPECT_TRUE(first.untouched && second.untouched) << "the direct call changed a buffer";
        call.expectJavaLike(first);
        break;
    case Outcome::Refused:
        EXPECT_TRUE(outside) << "the direct call stays inside its buffers, with status " << first.status;
        call.expectJavaRefused();
        break;
    case Outcome::CopyRefused:
    case Outcome::EndsProcess: break;
    }
}
