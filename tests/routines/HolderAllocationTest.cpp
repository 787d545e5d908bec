// The one-slot holders of the queue and the event: each allocation failing in turn. Only a failed
// event holder finds the queue holder made already, and the call must free it.

#include "AllocationFailure.h"
#include "RoutineArguments.h"
#include "Routines.h"
#include "TestJvm.h"

#include <gtest/gtest.h>

#include <vector>

class HolderAllocationFailure : public testing::TestWithParam<const Routine*>
{
};

TEST_P(HolderAllocationFailure, ThrowsReturnsTheFailureStatusAndLeavesNothingAllocated)
{
    JNIEnv* env = testEnv();
    const Routine& routine = *GetParam();
    // The entry point allocates nothing before the holders, the queue's first.
    for (const size_t failing : {0, 1})
    {
        SCOPED_TRACE(failing == 0 ? "queue holder" : "event holder");
        LocalFrame frame(env);
        std::vector<jvalue> arguments = zeroHandleArguments(env, routine);
        jint status = 0;
        bool failed = false;
        size_t outstanding = 0;
        {
            AllocationFailure failure(failing);
            status = routine.callExported(env, clblastClass(), arguments);
            failed = failure.failed();
            outstanding = failure.allocationsOutstanding();
        }
        const PendingException thrown = takePendingException(env);

        EXPECT_TRUE(failed);
        EXPECT_EQ(status, BINDING_FAILURE);
        EXPECT_EQ(thrown.className, "java.lang.OutOfMemoryError");
        EXPECT_EQ(thrown.message, "Out of memory during holder creation");
        EXPECT_EQ(outstanding, 0u);
        EXPECT_EQ(nativePointerOf(env, eventOf(routine, arguments)), EVENT_SENTINEL) << "CLBlast was called";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRoutineWithEvent, HolderAllocationFailure, testing::ValuesIn(routinesWithEvent()),
                         [](const testing::TestParamInfo<const Routine*>& info) { return info.param->name; });
