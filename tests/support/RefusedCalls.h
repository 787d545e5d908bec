#ifndef QUARVELIN_TEST_REFUSED_CALLS_H
#define QUARVELIN_TEST_REFUSED_CALLS_H

// What a refused call leaves behind: the status, no exception, no event (the event object is written
// back empty, as after any refusal of CLBlast's), and every buffer as it was, margins included.

#include "RoutineArgumentTable.h"
#include "Routines.h"
#include "TestJvm.h"
#include "TestOpenCL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The two sentinels of the margins: a direct call whose result changes with them read outside.
constexpr Fence kFirstFence{0xa5};
constexpr Fence kSecondFence{0x5a};

// A routine's call on the valid arguments of a configuration, the first by default, with some sizes
// replaced, its buffers between margins of the first sentinel.
struct FencedCall
{
    FencedCall(const std::string& routineName, const Sizes& sizes,
               const Configuration& configuration = configurations().front())
        : routine(routineNamed(routineName)),
          call(env, routine, validArgumentsWith(routine, buffers, sizes, configuration))
    {
    }

    const Routine& routine;
    JNIEnv* env = testEnv();
    LocalFrame frame{env};
    const BufferSet buffers{routine, kFirstFence};
    const RoutineCall call;
};

inline void expectRefusedThroughJava(JNIEnv* env, const RoutineCall& call, const BufferSet& buffers, jint status)
{
    EXPECT_EQ(call.throughJava(), status);
    expectNoPendingException(env, "the Java call");
    EXPECT_EQ(call.javaEventPointer(), 0) << "the event object was filled";
    // Should the call have reached CLBlast after all, its work ends before the buffers are read.
    clFinish(testDevice().queue);
    EXPECT_TRUE(buffers.untouched()) << "a buffer or its margins changed";
}

// A call that reaches CLBlast, whose exact tests refuse the real, small buffers where the library's guard
// was told of larger ones: Java gets the direct call's refusal, with nothing touched.
inline void expectCLBlastsOwnRefusalThroughJava(const FencedCall& fenced)
{
    const CLBlastStatusCode direct = fenced.call.direct();
    ASSERT_NE(direct, CLBlastSuccess) << "the direct call on the real buffers";
    ASSERT_TRUE(fenced.buffers.untouched()) << "the direct call changed a buffer";
    expectRefusedThroughJava(fenced.env, fenced.call, fenced.buffers, direct);
}

#endif
