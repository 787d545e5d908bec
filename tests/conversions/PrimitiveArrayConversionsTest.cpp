// Java primitive arrays copied into native arrays and back, for the ten pairs of Java array and
// native element type.

#include "ConversionChecks.h"
#include "ConversionsCL.h"
#include "PrimitiveArrays.h"
#include "TestJvm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
// Ties one Java array type to one native element type. JavaElement is taken from PrimitiveArray,
// so the fixture compares the Java contents in their own signed type even when the native side is
// unsigned.
template <typename JavaArrayType, typename NativeElementType>
struct Pair
{
    using JavaArray = JavaArrayType;
    using JavaElement = typename PrimitiveArray<JavaArray>::Element;
    using NativeElement = NativeElementType;
};

// Extremes and a few ordinary values, so that sign bits and the widest values travel too.
template <typename Element>
std::vector<Element> sampleValues()
{
    using Limits = std::numeric_limits<Element>;
    // For integers, min and max set the sign bit and the widest magnitude, and -1 has every bit
    // set. When the native type is unsigned, -1 shows the bits being copied rather than converted
    // by value.
    if constexpr (Limits::is_integer)
    {
        return {Limits::min(), static_cast<Element>(-1), 0, 1, 42, Limits::max()};
    }
    else
    {
        // lowest() is used because min() of a floating type is the smallest positive normal value.
        // denorm_min adds a subnormal. -1.5 and 3.25 are exact in binary, so byte-for-byte
        // equality is a fair test.
        return {Limits::lowest(), static_cast<Element>(-1.5), 0, Limits::denorm_min(), static_cast<Element>(3.25), Limits::max()};
    }
}

// Compares raw bytes rather than values, so unsigned native elements can be checked against signed
// Java samples. The static_assert makes both element types the same width, so java.size() elements
// cover the same number of bytes on both sides. For example, six jshort samples against unsigned
// short means 12 bytes are compared.
template <typename Native, typename Java>
bool sameBytes(const Native* native, const std::vector<Java>& java)
{
    static_assert(sizeof(Native) == sizeof(Java));
    return std::memcmp(native, java.data(), java.size() * sizeof(Java)) == 0;
}
}

template <typename P>
class PrimitiveArrayConversion : public testing::Test
{
protected:
    using JavaArray = typename P::JavaArray;
    using JavaElement = typename P::JavaElement;
    using NativeElement = typename P::NativeElement;

    // Members are initialised in declaration order. env must come before frame and array, which
    // are built from it, and samples must come before array, which is created from the samples.
    JNIEnv* env = testEnv();
    LocalFrame frame{env};
    const std::vector<JavaElement> samples = sampleValues<JavaElement>();
    JavaArray array = newPrimitiveArray<JavaArray>(env, samples);
    // Starts as nullptr. Tests pass it by reference to initNative and releaseNative, which set it
    // and clear it.
    NativeElement* native = nullptr;

    // Copies samples.size() elements starting at native. This is only valid while native points at
    // an allocation of that length, that is, between initNative and releaseNative.
    std::vector<NativeElement> nativeElements() const { return {native, native + samples.size()}; }
};

using Pairs = testing::Types<Pair<jbyteArray, signed char>, Pair<jbyteArray, unsigned char>, Pair<jshortArray, short>,
                             Pair<jshortArray, unsigned short>, Pair<jintArray, int>, Pair<jintArray, unsigned int>,
                             Pair<jlongArray, jlong>, Pair<jlongArray, std::uint64_t>, Pair<jfloatArray, float>,
                             Pair<jdoubleArray, double>>;
// Every TYPED_TEST below runs once for each of the ten pairs in Pairs.
TYPED_TEST_SUITE(PrimitiveArrayConversion, Pairs);

TYPED_TEST(PrimitiveArrayConversion, CopiesInWithoutWritingJavaAndCopiesBackOnlyOnWriteBack)
{
    // Passing true asks for a copy of the Java contents. The byte comparison then shows the copy
    // was made without any change to the bits.
    ASSERT_TRUE(initNative(this->env, this->array, this->native, true));
    ASSERT_NE(this->native, nullptr);
    EXPECT_TRUE(sameBytes(this->native, this->samples));

    // The native elements are reversed before release. Java is then expected to be unchanged,
    // which shows the native memory is a separate copy and not the Java array itself.
    std::reverse(this->native, this->native + this->samples.size());
    EXPECT_EQ(primitiveArrayElements(this->env, this->array), this->samples) << "the copy-in wrote into Java";
    // Passing true on release writes the native elements back. The next checks expect native to be
    // cleared and Java to hold the samples in reversed order.
    ASSERT_TRUE(releaseNative(this->env, this->native, this->array, true));

    EXPECT_EQ(this->native, nullptr);
    const std::vector<typename TestFixture::JavaElement> reversed(this->samples.rbegin(), this->samples.rend());
    EXPECT_EQ(primitiveArrayElements(this->env, this->array), reversed);
    expectNoPendingException(this->env, "primitive array");
}

TYPED_TEST(PrimitiveArrayConversion, WriteBackClearFreesAndLeavesJavaAsItWas)
{
    ASSERT_TRUE(initNative(this->env, this->array, this->native, true));
    // Every element is overwritten with 7. Releasing with false must discard those writes, so Java
    // is expected to still hold the original samples.
    std::fill(this->native, this->native + this->samples.size(), typename TestFixture::NativeElement{7});

    EXPECT_TRUE(releaseNative(this->env, this->native, this->array, false));

    EXPECT_EQ(this->native, nullptr);
    EXPECT_EQ(primitiveArrayElements(this->env, this->array), this->samples);
    expectNoPendingException(this->env, "primitive array");
}

TYPED_TEST(PrimitiveArrayConversion, FillClearTakesOnlyTheLength)
{
    // Passing false allocates only the length. The expectation compares against a vector of
    // samples.size() value-initialised elements, so every element must be zero rather than copied
    // from Java.
    ASSERT_TRUE(initNative(this->env, this->array, this->native, false));

    ASSERT_NE(this->native, nullptr);
    EXPECT_EQ(this->nativeElements(), std::vector<typename TestFixture::NativeElement>(this->samples.size()));
    EXPECT_TRUE(releaseNative(this->env, this->native, this->array, false));
    expectNoPendingException(this->env, "primitive array");
}

TYPED_TEST(PrimitiveArrayConversion, NullAndEmptyArrays)
{
    using JavaArray = typename TestFixture::JavaArray;
    JNIEnv* env = this->env;
    JavaArray noArray = nullptr;
    // native gets a non-null value that is never dereferenced. This lets the test see initNative
    // reset it to nullptr for a null Java array.
    this->native = reinterpret_cast<typename TestFixture::NativeElement*>(this);

    EXPECT_TRUE(initNative(env, noArray, this->native, true));
    EXPECT_EQ(this->native, nullptr);

    // An empty Java array still has to give a non-null native pointer, unlike a null array.
    auto empty = newPrimitiveArray<JavaArray>(env, {});
    ASSERT_TRUE(initNative(env, empty, this->native, true));
    EXPECT_NE(this->native, nullptr);
    // The release is given a null Java array even though write-back is true, so it can only free
    // the native memory and clear the pointer.
    EXPECT_TRUE(releaseNative(env, this->native, noArray, true)) << "a null Java array only frees";
    EXPECT_EQ(this->native, nullptr);
    expectNoPendingException(env, "primitive array");
}

// A null native array (from a null Java array) has nothing to give back to a non-null one.
TYPED_TEST(PrimitiveArrayConversion, CopyBackOfANullNativeArrayWritesNothing)
{
    // native is still nullptr from the fixture. Release with write-back must succeed and leave the
    // Java samples untouched.
    EXPECT_TRUE(releaseNative(this->env, this->native, this->array, true));

    EXPECT_EQ(primitiveArrayElements(this->env, this->array), this->samples);
    expectNoPendingException(this->env, "primitive array");
}

TYPED_TEST(PrimitiveArrayConversion, FailedAllocationThrowsOutOfMemory)
{
    // native again gets a non-null value that is never read, so the check after the failed
    // initNative shows it was reset to nullptr.
    this->native = reinterpret_cast<typename TestFixture::NativeElement*>(this);
    expectOutOfMemory(this->env, "Out of memory during array creation",
                      [this] { return initNative(this->env, this->array, this->native, true); });
    EXPECT_EQ(this->native, nullptr);
}

// The unsigned forms keep the bit pattern in both directions.
TEST(UnsignedArrayConversion, KeepsTheBitPattern)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);

    // Read as unsigned char, -1 and -128 become 255 and 128, and 127 stays 127. Writing 200 back
    // gives -56, which is 200 minus 256.
    jbyteArray bytes = newPrimitiveArray<jbyteArray>(env, {-1, -128, 127});
    unsigned char* unsignedBytes = nullptr;
    ASSERT_TRUE(initNative(env, bytes, unsignedBytes, true));
    EXPECT_EQ(std::vector<unsigned>(unsignedBytes, unsignedBytes + 3), (std::vector<unsigned>{255, 128, 127}));
    unsignedBytes[2] = 200;
    ASSERT_TRUE(releaseNative(env, unsignedBytes, bytes, true));
    EXPECT_EQ(primitiveArrayElements(env, bytes), (std::vector<jbyte>{-1, -128, -56}));

    jshortArray shorts = newPrimitiveArray<jshortArray>(env, {0});
    unsigned short* unsignedShorts = nullptr;
    ASSERT_TRUE(initNative(env, shorts, unsignedShorts, false));
    // 65535 is all sixteen bits set, which Java reads back as -1.
    unsignedShorts[0] = 65535;
    ASSERT_TRUE(releaseNative(env, unsignedShorts, shorts, true));
    EXPECT_EQ(primitiveArrayElements(env, shorts), (std::vector<jshort>{-1}));

    jintArray ints = newPrimitiveArray<jintArray>(env, {0, 5});
    unsigned int* unsignedInts = nullptr;
    ASSERT_TRUE(initNative(env, ints, unsignedInts, true));
    // 4294967295 is all thirty-two bits set, so the jint comes back as -1 and the untouched 5
    // stays 5.
    unsignedInts[0] = 4294967295u;
    ASSERT_TRUE(releaseNative(env, unsignedInts, ints, true));
    EXPECT_EQ(primitiveArrayElements(env, ints), (std::vector<jint>{-1, 5}));

    jlongArray longs = newPrimitiveArray<jlongArray>(env, {-1, std::numeric_limits<jlong>::min()});
    std::uint64_t* unsignedLongs = nullptr;
    ASSERT_TRUE(initNative(env, longs, unsignedLongs, true));
    // -1 has every bit set, giving the unsigned maximum. jlong's minimum has only bit 63 set,
    // giving 1 << 63. Writing (1 << 63) + 1 comes back as min() + 1.
    EXPECT_EQ(unsignedLongs[0], std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(unsignedLongs[1], std::uint64_t{1} << 63);
    unsignedLongs[0] = (std::uint64_t{1} << 63) + 1;
    ASSERT_TRUE(releaseNative(env, unsignedLongs, longs, true));
    EXPECT_EQ(primitiveArrayElements(env, longs), (std::vector<jlong>{std::numeric_limits<jlong>::min() + 1,
                                                                       std::numeric_limits<jlong>::min()}));
    expectNoPendingException(env, "unsigned arrays");
}
