// Zero-terminated property lists read from the memory behind an org.zelk.Pointer: raw native memory,
// a direct buffer and an array-backed buffer.

#include "AllocationFailure.h"
#include "CLJNIUtils.h"
#include "PointerObjects.h"
#include "TestJvm.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
enum class Memory
{
    Native,
    DirectBuffer,
    ArrayBackedBuffer
};

// Gives each instantiation a readable suffix, such as
// "Memories/PropertyList.StartsAtTheByteOffset/DirectBuffer"; the default branch covers
// ArrayBackedBuffer.
std::string memoryName(const testing::TestParamInfo<Memory>& info)
{
    switch (info.param)
    {
    case Memory::Native:
        return "Native";
    case Memory::DirectBuffer:
        return "DirectBuffer";
    default:
        return "ArrayBackedBuffer";
    }
}

// Takes ownership of a list that the code under test allocated with new[], copies it up to and
// including its first zero, then frees it; a null list becomes nullopt, so a test can tell a
// refusal from an empty list.
template <typename Property>
std::optional<std::vector<jlong>> listValues(Property* list)
{
    if (list == nullptr)
    {
        return std::nullopt;
    }
    std::vector<jlong> values;
    for (const Property* value = list;; ++value)
    {
        values.push_back(static_cast<jlong>(*value));
        if (*value == 0)
        {
            break;
        }
    }
    delete[] list;
    return values;
}

// Values 1..count, so none of them ends a list early.
std::vector<jlong> nonZeroValues(size_t count)
{
    std::vector<jlong> values(count);
    for (size_t index = 0; index < count; ++index)
    {
        values[index] = static_cast<jlong>(index + 1);
    }
    return values;
}

std::vector<jlong> terminated(std::vector<jlong> values)
{
    values.push_back(0);
    return values;
}
}

// Holds the memory (for the native kind) for the length of a test.
class PropertyList : public testing::TestWithParam<Memory>
{
protected:
    jobject pointerTo(const std::vector<jlong>& values, jlong byteOffset = 0)
    {
        JNIEnv* env = testEnv();
        // The copy is kept in the fixture so the native address and the direct buffer stay valid
        // after this returns; the next call replaces it, which leaves any earlier native or direct
        // pointer dangling.
        nativeMemory_ = values;
        switch (GetParam())
        {
        case Memory::Native:
            return newPointerToAddress(env, nativeMemory_.data(), byteOffset);
        case Memory::DirectBuffer:
            return newPointerToBuffer(env, directLongBuffer(env, nativeMemory_.data(), static_cast<jlong>(values.size())),
                                      byteOffset);
        default:
            // The Java array is a copy, so this kind does not depend on nativeMemory_.
            return newPointerToBuffer(env, wrapLongs(env, newLongArray(env, values)), byteOffset);
        }
    }

    std::optional<std::vector<jlong>> contextProperties(jobject pointer)
    {
        return listValues(createContextPropertiesArray(testEnv(), pointer));
    }

private:
    std::vector<jlong> nativeMemory_;
};

TEST_P(PropertyList, CopiesTheValuesUpToTheFirstZeroOrTheHundredth)
{
    JNIEnv* env = testEnv();
    // Each pair is memory and the expected list: reading stops at the first zero (5, 0 drops the
    // 7), and at most 100 values are taken, with a zero appended after them, whether or not a
    // terminator follows.
    const std::pair<std::vector<jlong>, std::vector<jlong>> cases[] = {
        {{1, 2, 0}, {1, 2, 0}},
        {{0}, {0}},
        {{5, 0, 7, 0}, {5, 0}},
        {terminated(nonZeroValues(150)), terminated(nonZeroValues(100))},
        {nonZeroValues(100), terminated(nonZeroValues(100))},
    };
    for (const auto& [memory, expected] : cases)
    {
        // The memory size tells the cases apart in a failure message.
        SCOPED_TRACE(memory.size());
        // A frame per case frees that case's local references before the next.
        LocalFrame frame(env);

        EXPECT_EQ(contextProperties(pointerTo(memory)), expected);
        expectNoPendingException(env, "createContextPropertiesArray");
    }
}

TEST_P(PropertyList, StartsAtTheByteOffset)
{
    LocalFrame frame(testEnv());
    // A byte offset of 8 skips exactly one jlong, so the leading 9 is not part of the list.
    EXPECT_EQ(contextProperties(pointerTo({9, 1, 2, 0}, 8)), (std::vector<jlong>{1, 2, 0}));
}

TEST_P(PropertyList, EachBuilderGivesTheList)
{
    JNIEnv* env = testEnv();
    using Builder = std::optional<std::vector<jlong>> (*)(JNIEnv*, jobject);
    const std::pair<const char*, Builder> builders[] = {
        {"context", [](JNIEnv* e, jobject p) { return listValues(createContextPropertiesArray(e, p)); }},
        {"queue", [](JNIEnv* e, jobject p) { return listValues(createQueuePropertiesArray(e, p)); }},
        {"pipe", [](JNIEnv* e, jobject p) { return listValues(createPipePropertiesArray(e, p)); }},
        {"sampler", [](JNIEnv* e, jobject p) { return listValues(createSamplerPropertiesArray(e, p)); }},
        {"device partition", [](JNIEnv* e, jobject p) { return listValues(getCl_device_partition_property(e, p)); }},
    };
    for (const auto& [name, build] : builders)
    {
        SCOPED_TRACE(name);
        LocalFrame frame(env);

        EXPECT_EQ(build(env, pointerTo({0x1084, 3, 0})), (std::vector<jlong>{0x1084, 3, 0}));
        // A null Pointer object yields no list and, checked next, no pending exception.
        EXPECT_EQ(build(env, nullptr), std::nullopt);
        expectNoPendingException(env, name);
    }
}

// Allocations: the pointer data record, then the list, which fails after the pointer data (and a
// critical access it may hold) is released.
TEST_P(PropertyList, FailedAllocationThrowsAndFreesThePointerData)
{
    JNIEnv* env = testEnv();
    const char* const messages[] = {"Out of memory while initializing pointer data",
                                    "Out of memory during property array creation"};
    for (size_t failing = 0; failing < std::size(messages); ++failing)
    {
        SCOPED_TRACE(failing);
        LocalFrame frame(env);
        jobject pointer = pointerTo({1, 0});
        std::optional<std::vector<jlong>> list;
        {
            // The inner block ends the failure's scope before the exception is taken; failing 0
            // fails the pointer data allocation and 1 the list, matching the order of messages.
            AllocationFailure failure(failing);
            list = contextProperties(pointer);
            EXPECT_TRUE(failure.failed());
        }

        // Both failures must leave no list behind and an OutOfMemoryError with the step's own
        // message.
        EXPECT_EQ(list, std::nullopt);
        const PendingException thrown = takePendingException(env);
        EXPECT_EQ(thrown.className, "java.lang.OutOfMemoryError");
        EXPECT_EQ(thrown.message, messages[failing]);
    }
}

INSTANTIATE_TEST_SUITE_P(Memories, PropertyList,
                         testing::Values(Memory::Native, Memory::DirectBuffer, Memory::ArrayBackedBuffer), memoryName);

// A Java buffer's memory has a known end; a raw native address is taken as given.
class BoundedPropertyList : public PropertyList
{
};

TEST_P(BoundedPropertyList, WithoutZeroWithinTheBufferIsRefused)
{
    JNIEnv* env = testEnv();
    // Each pair is memory and byte offset: no zero at all, an offset of 8 past the only element,
    // 16 past the end of two elements, and -8 before the start; all four are refused with the same
    // message.
    const std::pair<std::vector<jlong>, jlong> cases[] = {
        {{1, 2, 3}, 0},
        {{0}, 8},
        {{1, 0}, 16},
        {{0, 0}, -8},
    };
    for (const auto& [memory, byteOffset] : cases)
    {
        SCOPED_TRACE(byteOffset);
        LocalFrame frame(env);

        EXPECT_EQ(contextProperties(pointerTo(memory, byteOffset)), std::nullopt);
        const PendingException thrown = takePendingException(env);
        EXPECT_EQ(thrown.className, "java.lang.IllegalArgumentException");
        EXPECT_EQ(thrown.message, "Property list has no terminating 0 within its memory");
    }
}

// Native is left out, since a raw address gives no end to check against.
INSTANTIATE_TEST_SUITE_P(Memories, BoundedPropertyList,
                         testing::Values(Memory::DirectBuffer, Memory::ArrayBackedBuffer), memoryName);

TEST(PropertyListWithoutMemory, IsRefusedWhateverTheByteOffset)
{
    JNIEnv* env = testEnv();
    for (const jlong byteOffset : {0, 8})
    {
        SCOPED_TRACE(byteOffset);
        LocalFrame frame(env);

        // A Pointer with a zero address, no pointer array and no buffer has no memory, so even an
        // offset of 0 is refused.
        EXPECT_EQ(createContextPropertiesArray(env, newPointer(env, {0, byteOffset, nullptr, nullptr})), nullptr);
        const PendingException thrown = takePendingException(env);
        EXPECT_EQ(thrown.className, "java.lang.IllegalArgumentException");
        EXPECT_EQ(thrown.message, "Pointer object has no memory for a property list");
    }
}

TEST(PropertyListOfFailingPointer, KeepsThePointerDataException)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);

    // A read-only heap buffer is neither direct nor exposes its array, so the pointer data step
    // fails; the test expects that step's message to survive instead of one from the list builder.
    EXPECT_EQ(createQueuePropertiesArray(env, newPointerToBuffer(env, readOnlyLongBuffer(env, {1, 0}))), nullptr);
    EXPECT_EQ(takePendingException(env).message, "Buffer is neither direct nor has an array");
}
