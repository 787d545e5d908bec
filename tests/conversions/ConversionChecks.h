#ifndef QUARVELIN_TEST_CONVERSION_CHECKS_H
#define QUARVELIN_TEST_CONVERSION_CHECKS_H

// Checks shared by the conversion tests: the exception a failed conversion leaves, its
// out-of-memory path, and the room its local references take.

#include "AllocationFailure.h"
#include "StdoutCapture.h"
#include "TestJvm.h"

#include <gtest/gtest.h>

#include <string>

inline void expectException(JNIEnv* env, const char* className, const std::string& message)
{
    const PendingException thrown = takePendingException(env);
    EXPECT_EQ(thrown.className, className);
    EXPECT_EQ(thrown.message, message);
}

// `convert` returns whether the conversion went on; its first allocation is made to fail.
template <typename Conversion>
void expectOutOfMemory(JNIEnv* env, const char* message, Conversion convert)
{
    {
        AllocationFailure failure(0);
        EXPECT_FALSE(convert());
        EXPECT_TRUE(failure.failed());
    }
    expectException(env, "java.lang.OutOfMemoryError", message);
}

// Runs `convert` in a local frame with room for 16 references, which a conversion that kept one
// reference per element or per call would overflow; -Xcheck:jni reports that as a warning.
template <typename Conversion>
void expectFitsInASmallLocalFrame(JNIEnv* env, Conversion convert)
{
    StdoutCapture capture;
    {
        LocalFrame smallFrame(env, 16);
        convert();
    }
    const std::string checked = capture.finish();
    EXPECT_EQ(checked.find("WARNING: JNI"), std::string::npos) << checked;
}

#endif
