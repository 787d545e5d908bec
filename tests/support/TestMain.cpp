#include <gtest/gtest.h>

#include "TestJvm.h"
#include "TestOpenCL.h"
#include "TestTunings.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Start the JVM and open the device before any test, so their one-time output is not
    // mistaken for something a test wrote.
    testEnv();
    testDevice();
    // Before the first call, which takes CLBlast's tuning for good.
    startInChosenTuning();
    return RUN_ALL_TESTS();
}
