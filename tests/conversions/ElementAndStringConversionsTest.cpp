// Single elements stored into Java arrays, Java long arrays copied out, and Java strings copied
// into zero-terminated character arrays.

#include "ConversionChecks.h"
#include "JNIUtils.h"
#include "PrimitiveArrays.h"
#include "TestJvm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Passes an explicit length of UTF-16 code units, so an embedded U+0000 stays part of the Java
// string.
jstring newString(JNIEnv* env, const std::u16string& text)
{
    return env->NewString(reinterpret_cast<const jchar*>(text.data()), static_cast<jsize>(text.size()));
}

// Takes a fixed count of bytes, so zeros inside the copy and its terminating zero are compared
// too, where a C-string comparison would stop at the first zero.
std::string charactersOf(const char* characters, size_t count)
{
    return std::string(characters, count);
}
}

// Typed by the Java array kind; each test gets its own local frame and the starting elements {1,
// 2, 3}.
template <typename JavaArray>
class SetElement : public testing::Test
{
protected:
    using Element = typename PrimitiveArray<JavaArray>::Element;
    JNIEnv* env = testEnv();
    LocalFrame frame{env};
    const std::vector<Element> initial{1, 2, 3};
};
using SetArrays = testing::Types<jintArray, jlongArray, jfloatArray>;
TYPED_TEST_SUITE(SetElement, SetArrays);

TYPED_TEST(SetElement, StoresOneElement)
{
    using Element = typename TestFixture::Element;
    JNIEnv* env = this->env;
    // Each index gets a fresh array, so only that slot may differ: for index 1 the expected
    // contents are {1, -9, 3}.
    for (size_t index = 0; index < this->initial.size(); ++index)
    {
        TypeParam array = newPrimitiveArray<TypeParam>(env, this->initial);

        EXPECT_TRUE(set(env, array, index, Element{-9}));

        std::vector<Element> expected = this->initial;
        expected[index] = -9;
        EXPECT_EQ(primitiveArrayElements(env, array), expected) << "index " << index;
    }
    expectNoPendingException(env, "set");
}

TYPED_TEST(SetElement, NullArrayIsLeftAlone)
{
    using Element = typename TestFixture::Element;
    // A null array counts as success and writes nothing.
    EXPECT_TRUE(set(this->env, static_cast<TypeParam>(nullptr), 0, Element{-9}));
    expectNoPendingException(this->env, "set");
}

// An index past the end, also one that would turn negative as a jsize, throws and writes nothing.
TYPED_TEST(SetElement, IndexAtOrPastTheLengthThrows)
{
    using Element = typename TestFixture::Element;
    JNIEnv* env = this->env;
    TypeParam array = newPrimitiveArray<TypeParam>(env, this->initial);
    // 3 equals the length, the first bad index. 1 << 32 is 4294967296, which cut to 32 bits would
    // be 0, a valid index, so set must check the full size_t. The messages print the whole
    // unsigned value.
    const struct
    {
        size_t index;
        const char* message;
    } cases[] = {
        {3, "Index 3 out of bounds for length 3"},
        {4, "Index 4 out of bounds for length 3"},
        {size_t{1} << 32, "Index 4294967296 out of bounds for length 3"},
        {std::numeric_limits<size_t>::max(), "Index 18446744073709551615 out of bounds for length 3"},
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE(set(env, array, c.index, Element{-9}));

        // Taking the exception each round lets the next call start with none pending; the contents
        // must stay {1, 2, 3}.
        expectException(env, "java.lang.ArrayIndexOutOfBoundsException", c.message);
        EXPECT_EQ(primitiveArrayElements(env, array), this->initial);
    }
}

TEST(ConvertArray, CopiesEveryValueAndLeavesJavaAlone)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    // Covers both jlong extremes as well as zero and the values around it.
    const std::vector<jlong> values{std::numeric_limits<jlong>::min(), -1, 0, 1 << 20, std::numeric_limits<jlong>::max()};
    jlongArray array = newPrimitiveArray<jlongArray>(env, values);

    jlong* copy = convertArray(env, array);

    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::vector<jlong>(copy, copy + values.size()), values);
    // Writing into the copy and then reading the Java array unchanged shows the copy is a separate
    // buffer.
    copy[0] = 5;
    EXPECT_EQ(primitiveArrayElements(env, array), values);
    delete[] copy;

    // A zero-length Java array still gives a non-null buffer, which the caller frees like any
    // other.
    jlong* empty = convertArray(env, newPrimitiveArray<jlongArray>(env, {}));
    EXPECT_NE(empty, nullptr);
    delete[] empty;
    expectNoPendingException(env, "convertArray");
}

TEST(ConvertArray, FailsWithAnExceptionForANullArrayOrNoMemory)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    EXPECT_EQ(convertArray(env, nullptr), nullptr);
    expectException(env, "java.lang.NullPointerException", "Trying to convert 'null' array");

    jlongArray array = newPrimitiveArray<jlongArray>(env, {1, 2});
    // The lambda reports whether conversion went on, here as a non-null result, while its first
    // allocation is made to fail.
    expectOutOfMemory(env, "Out of memory during array creation", [&] { return convertArray(env, array) != nullptr; });
}

// The copy holds getBytes() (here ASCII, in any default encoding), not JNI's modified UTF-8: an
// embedded U+0000 is one 0 byte there, two bytes in modified UTF-8.
TEST(ConvertString, CopiesTheBytesAndATerminatingZero)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    const struct
    {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {u"", std::string()},
        {u"gemm", "gemm"},
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases)
    {
        // Starting at -1 shows that the length was written.
        int length = -1;
        char* copy = convertString(env, newString(env, c.text), &length);

        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(length, static_cast<int>(c.bytes.size()));
        // Compares one byte past the text, so for u"" the copy must be exactly one zero byte.
        EXPECT_EQ(charactersOf(copy, c.bytes.size() + 1), c.bytes + '\0');
        delete[] copy;

        // A null length pointer must be accepted and give the same bytes.
        char* withoutLength = convertString(env, newString(env, c.text), nullptr);
        ASSERT_NE(withoutLength, nullptr);
        EXPECT_EQ(charactersOf(withoutLength, c.bytes.size() + 1), c.bytes + '\0');
        delete[] withoutLength;
    }
    expectNoPendingException(env, "convertString");
}

TEST(ConvertString, FailsWithAnExceptionForANullStringOrNoMemory)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    int length = -1;
    EXPECT_EQ(convertString(env, nullptr, &length), nullptr);
    expectException(env, "java.lang.NullPointerException", "Trying to convert 'null' string");
    // A null string fails before the length is stored, so it keeps its -1.
    EXPECT_EQ(length, -1);

    jstring text = newString(env, u"queue");
    expectOutOfMemory(env, "Out of memory during string creation", [&] { return convertString(env, text, &length) != nullptr; });
    EXPECT_EQ(length, 5) << "the length is stored before the allocation";
}

TEST(StringInitNative, CopiesWhenFilledAndOnlySizesOtherwise)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    jstring text = newString(env, u"event");

    char* filled = nullptr;
    // With fill set, the copy holds "event" and its terminating zero, 6 bytes in all.
    ASSERT_TRUE(initNative(env, text, filled, true));
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(charactersOf(filled, 6), std::string("event", 6));

    char* sized = nullptr;
    ASSERT_TRUE(initNative(env, text, sized, false));
    ASSERT_NE(sized, nullptr);
    // Without fill, a buffer of the same 6 bytes is made but left all zero.
    EXPECT_EQ(charactersOf(sized, 6), std::string(6, '\0'));

    for (char** copy : {&filled, &sized})
    {
        // Release frees each copy and nulls the caller's pointer.
        EXPECT_TRUE(releaseNative(env, *copy, text, true));
        EXPECT_EQ(*copy, nullptr);
    }
    char* none = nullptr;
    // Releasing a pointer that holds nothing still succeeds.
    EXPECT_TRUE(releaseNative(env, none, text, true));
    expectNoPendingException(env, "string initNative");
}

// The pointer holds null or an earlier copy made by the conversion: a null string frees it, a
// new string replaces it and leaves it to the caller.
TEST(StringInitNative, ANullStringFreesTheEarlierCopyAndANewOneLeavesItToTheCaller)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    jstring firstText = newString(env, u"first");
    jstring secondText = newString(env, u"second");
    char* copy = nullptr;
    ASSERT_TRUE(initNative(env, firstText, copy, true));
    // Kept aside to show that the second conversion does not free it.
    char* const first = copy;

    ASSERT_TRUE(initNative(env, secondText, copy, true));
    EXPECT_EQ(charactersOf(copy, 7), std::string("second", 7));
    EXPECT_EQ(charactersOf(first, 6), std::string("first", 6));
    delete[] first;

    jstring noString = nullptr;
    // A null string frees the current copy, here "second", and nulls the pointer.
    EXPECT_TRUE(initNative(env, noString, copy, true));
    EXPECT_EQ(copy, nullptr);
    EXPECT_TRUE(initNative(env, noString, copy, true)) << "nothing held, nothing freed";
    EXPECT_EQ(copy, nullptr);
    expectNoPendingException(env, "string initNative");
}

TEST(StringInitNative, FailedAllocationThrowsOutOfMemory)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    jstring text = newString(env, u"program");
    char* copy = nullptr;
    expectOutOfMemory(env, "Out of memory during string creation", [&] { return initNative(env, text, copy, true); });
    // On failure the pointer is left null, with nothing for the caller to free.
    EXPECT_EQ(copy, nullptr);
}

// getBytes() gives a new local reference per string.
TEST(StringInitNative, ManyStringsFitInASmallLocalFrame)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    jstring text = newString(env, u"kernel");

    expectFitsInASmallLocalFrame(env, [&] {
        // 100 rounds in a 16-slot frame, each releasing without write-back, so one reference kept
        // per round would overflow it.
        for (int round = 0; round < 100; ++round)
        {
            char* copy = nullptr;
            ASSERT_TRUE(initNative(env, text, copy, true));
            ASSERT_TRUE(releaseNative(env, copy, text, false));
        }
    });
}
