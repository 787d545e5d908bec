#include <gtest/gtest.h>

#include "TestJvm.h"
#include "TestOpenCL.h"
#include "TestTunings.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Start the JVM and open the device before any test, so their one-time output is not
    // mistaken for something a test wrote.
    testEnv();
    testDevice();
    // Before the first call, which takes CLBlast's tuning for good.
    const std::string tuning = applyChosenTuning();
    if (tuning != "database") std::fprintf(stderr, "CLBlast's tuning for the test device: %s\n", tuning.c_str());
    return RUN_ALL_TESTS();
}
