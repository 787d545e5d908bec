#include <gtest/gtest.h>

#include "CLJNIUtils.h"
#include "JNIUtils.h"
#include "PointerUtils.h"
#include "TestJvm.h"

namespace
{
// Tests of the conversions call the library's code linked into the test itself, so its cached
// lookups are made here, as JNI_OnLoad makes them for the loaded library.
class CoreLookups : public testing::Environment
{
public:
    void SetUp() override
    {
        JNIEnv* env = testEnv();
        ASSERT_GT(initJNIUtils(env), 0);
        ASSERT_GT(initCLJNIUtils(env), 0);
        ASSERT_GT(initPointerUtils(env), 0);
    }
};

const testing::Environment* const coreLookups = testing::AddGlobalTestEnvironment(new CoreLookups);
}
