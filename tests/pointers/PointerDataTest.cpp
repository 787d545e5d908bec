// Pointer data: the record that initPointerData builds for each kind of memory behind an
// org.zelk.Pointer, what releasePointerData writes back and frees, and the two object helpers.

#include "AllocationFailure.h"
#include "CLJNIUtils.h"
#include "GlobalReferenceFailure.h"
#include "PointerObjects.h"
#include "PointerUtils.h"
#include "StdoutCapture.h"
#include "TestJvm.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace
{
// Neither address is dereferenced by these tests. They are only stored in Pointer objects and
// compared as bits.
const void* const SOME_ADDRESS = reinterpret_cast<void*>(0x1000);
const void* const OTHER_ADDRESS = reinterpret_cast<void*>(0x2000);

// Adds a byte offset to an address's bits. For example, 0x1000 with offset 16 gives 0x1010.
jlong bitsAt(const void* address, size_t byteOffset)
{
    return addressBits(address) + static_cast<jlong>(byteOffset);
}

// In a pointer-array record, hostStart holds one jlong address per element. Tests read and
// overwrite these entries as native code would.
jlong* addressesOf(const PointerData& data)
{
    return static_cast<jlong*>(data.hostStart);
}

// True only when the release succeeded, no exception is pending and the caller's pointer was
// cleared. The exception check runs first, so a pending exception shows up as a failure even when
// the release reported success.
bool releaseOk(JNIEnv* env, PointerData*& data, int mode)
{
    const bool released = releasePointerData(env, data, mode);
    expectNoPendingException(env, "releasePointerData");
    return released && data == nullptr;
}
}

// A null Pointer gives a record rather than null: the NativeAddress kind, no memory and zero
// bytes. It must release on its own with mode 0.
TEST(PointerData, NullObjectGivesAnEmptyRecordThatReleasesAlone)
{
    JNIEnv* env = testEnv();
    PointerData* data = initPointerData(env, nullptr);

    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->memoryKind, NativeAddress);
    EXPECT_EQ(data->javaPointer, nullptr);
    EXPECT_EQ(data->hostStart, nullptr);
    EXPECT_EQ(data->hostAddress, nullptr);
    EXPECT_EQ(bytesAtHostAddress(*data), 0u);
    EXPECT_TRUE(releaseOk(env, data, 0));
}

// Inputs are the Pointer's address and byte offset, plus whether to add a pointers array and an
// unusable buffer. The rest is the record expected from them.
struct NativeAddressCase
{
    const char* name;
    const void* nativePointer;
    jlong byteOffset;
    bool withPointers;
    bool withUnusableBuffer;
    const void* hostStart;
    jlong hostAddress;
    size_t bytesAtAddress;
};

class NativeAddressRecord : public testing::TestWithParam<NativeAddressCase>
{
};

// A read-only heap buffer would fail the build if it were looked at, and a pointer array would
// change the kind: a non-zero address wins over both.
TEST_P(NativeAddressRecord, TakesTheAddressAndAddsTheByteOffset)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    const NativeAddressCase& c = GetParam();
    // The Pointer is built with its address, byte offset, optional pointers array and optional
    // buffer, in the order the case provides them.
    jobject pointer = newPointer(env, {addressBits(c.nativePointer), c.byteOffset,
                                       c.withPointers ? newObjectArray(env, "org/zelk/Pointer", {nullptr}) : nullptr,
                                       c.withUnusableBuffer ? readOnlyLongBuffer(env, {1}) : nullptr});

    PointerData* data = initPointerData(env, pointer);

    ASSERT_NE(data, nullptr);
    expectNoPendingException(env, "initPointerData");
    EXPECT_EQ(data->memoryKind, NativeAddress);
    EXPECT_TRUE(env->IsSameObject(data->javaPointer, pointer));
    EXPECT_EQ(data->hostStart, c.hostStart);
    EXPECT_EQ(addressBits(data->hostAddress), c.hostAddress);
    EXPECT_EQ(bytesAtHostAddress(*data), c.bytesAtAddress);
    // Only a pointer-array record has per-element records, so this one has none.
    EXPECT_EQ(data->elementData, nullptr);
    EXPECT_TRUE(releaseOk(env, data, 0));
}

// With offset 16, SOME_ADDRESS gives hostAddress 0x1010 and an unknown size. With no address,
// offset 8 becomes hostAddress 8 over no memory, so zero bytes. The last two rows show a non-zero
// address winning over a buffer and over pointers.
INSTANTIATE_TEST_SUITE_P(
    Cases, NativeAddressRecord,
    testing::Values(
        NativeAddressCase{"AddressAndOffset", SOME_ADDRESS, 16, false, false, SOME_ADDRESS, bitsAt(SOME_ADDRESS, 16),
                          PointerData::unknownSize},
        NativeAddressCase{"NoMemoryKeepsTheOffsetAsAddress", nullptr, 8, false, false, nullptr, 8, 0},
        NativeAddressCase{"AddressWinsOverBuffer", SOME_ADDRESS, 0, false, true, SOME_ADDRESS,
                          addressBits(SOME_ADDRESS), PointerData::unknownSize},
        NativeAddressCase{"AddressWinsOverPointers", SOME_ADDRESS, 0, true, true, SOME_ADDRESS,
                          addressBits(SOME_ADDRESS), PointerData::unknownSize}),
    [](const testing::TestParamInfo<NativeAddressCase>& info) { return info.param.name; });

TEST(PointerData, DirectBufferGivesItsAddressAndItsSizeInBytes)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    // Three jlongs make 24 bytes. With a byte offset of 8, hostAddress is &memory[1] and 16 bytes
    // remain.
    std::array<jlong, 3> memory{};
    struct
    {
        const char* name;
        jobject buffer;
    } const buffers[] = {
        {"ByteBuffer", directByteBuffer(env, memory.data(), sizeof memory)},
        {"LongBuffer view", directLongBuffer(env, memory.data(), static_cast<jlong>(memory.size()))},
    };
    for (const auto& buffer : buffers)
    {
        SCOPED_TRACE(buffer.name);
        // Both buffers are expected to give a hostSize of 24, even though the LongBuffer's
        // capacity is counted in elements, so the size is kept in bytes.
        PointerData* data = initPointerData(env, newPointerToBuffer(env, buffer.buffer, 8));

        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->memoryKind, DirectBuffer);
        EXPECT_EQ(data->hostStart, memory.data());
        EXPECT_EQ(data->hostAddress, &memory[1]);
        EXPECT_EQ(data->hostSize, sizeof memory);
        EXPECT_EQ(bytesAtHostAddress(*data), sizeof memory - 8);
        EXPECT_TRUE(releaseOk(env, data, 0));
    }
}

TEST(PointerData, ArrayBackedBufferSizeCountsBytesOfItsElementType)
{
    JNIEnv* env = testEnv();
    // Each array has five elements, so hostSize must be five times the element size, for example
    // 40 bytes for 'J'. The release uses JNI_ABORT because nothing is written.
    const std::pair<char, size_t> elementSizes[] = {{'B', 1}, {'C', 2}, {'S', 2}, {'I', 4},
                                                   {'J', 8}, {'F', 4}, {'D', 8}};
    for (const auto& [signature, elementSize] : elementSizes)
    {
        SCOPED_TRACE(signature);
        LocalFrame frame(env);
        PointerData* data = initPointerData(env, newPointerToBuffer(env, wrapNewArray(env, signature, 5)));

        ASSERT_NE(data, nullptr);
        EXPECT_NE(data->hostStart, nullptr);
        EXPECT_EQ(data->hostSize, 5 * elementSize);
        EXPECT_TRUE(releaseOk(env, data, JNI_ABORT));
    }
}

TEST(PointerData, BytesAtHostAddressStayWithinTheMemory)
{
    JNIEnv* env = testEnv();
    // Four longs make 32 bytes. An offset of 0 leaves 32 bytes and 8 leaves 24. An offset of 32 is
    // at the end, and 40 past it and -8 before the start both give 0, never a wrapped or negative
    // count.
    const std::pair<jlong, size_t> offsets[] = {{0, 32}, {8, 24}, {32, 0}, {40, 0}, {-8, 0}};
    for (const auto& [byteOffset, bytes] : offsets)
    {
        SCOPED_TRACE(byteOffset);
        LocalFrame frame(env);
        PointerData* data =
            initPointerData(env, newPointerToBuffer(env, wrapLongs(env, newLongArray(env, {1, 2, 3, 4})), byteOffset));

        ASSERT_NE(data, nullptr);
        EXPECT_EQ(bytesAtHostAddress(*data), bytes);
        EXPECT_TRUE(releaseOk(env, data, JNI_ABORT));
    }
}

// HotSpot hands out a shared array even under -Xcheck:jni (where it secretly copies), so a record
// of an array-backed buffer is of the shared kind here.
TEST(PointerData, NativeWritesToASharedArrayReachJavaWhateverTheMode)
{
    JNIEnv* env = testEnv();
    // Both release modes run. With shared memory, a write made through the record is expected in
    // Java either way.
    for (const int mode : {0, JNI_ABORT})
    {
        SCOPED_TRACE(mode);
        LocalFrame frame(env);
        jlongArray array = newLongArray(env, {1, 2, 3});
        PointerData* data = initPointerData(env, newPointerToBuffer(env, wrapLongs(env, array), 8));
        ASSERT_NE(data, nullptr);
        ASSERT_EQ(data->memoryKind, BufferArray);
        // hostAddress lies 8 bytes past hostStart, so values[0] is the Java element at index 1,
        // which is 2, and values[1] is index 2.
        EXPECT_EQ(addressBits(data->hostAddress), bitsAt(data->hostStart, 8));
        auto* values = static_cast<jlong*>(data->hostAddress);
        EXPECT_EQ(values[0], 2);

        values[1] = 30;

        ASSERT_TRUE(releaseOk(env, data, mode));
        EXPECT_EQ(longArrayValues(env, array), (std::vector<jlong>{1, 2, 30}));
    }
}

// Under -Xcheck:jni the critical access really is a copy; marking the record as one shows what its
// release does with the caller's mode.
TEST(PointerData, CopiedArrayIsWrittenBackOnlyInMode0)
{
    JNIEnv* env = testEnv();
    // Mode 0 is expected to copy the 7 back into Java, while JNI_ABORT leaves the original 1 in
    // place.
    const std::pair<int, std::vector<jlong>> modes[] = {{0, {7, 2}}, {JNI_ABORT, {1, 2}}};
    for (const auto& [mode, expected] : modes)
    {
        SCOPED_TRACE(mode);
        LocalFrame frame(env);
        jlongArray array = newLongArray(env, {1, 2});
        PointerData* data = initPointerData(env, newPointerToBuffer(env, wrapLongs(env, array)));
        ASSERT_NE(data, nullptr);
        // The kind is forced to the copied-array kind so that the release goes down that branch,
        // even though the memory here is shared.
        data->memoryKind = BufferArrayCopy;
        static_cast<jlong*>(data->hostAddress)[0] = 7;

        std::string log;
        {
            LogLevelScope level(LOG_DEBUGTRACE);
            StdoutCapture capture;
            ASSERT_TRUE(releaseOk(env, data, mode));
            log = capture.finish();
        }
        EXPECT_EQ(log, "Releasing host memory from copied array in java buffer\n");
        EXPECT_EQ(longArrayValues(env, array), expected);
    }
}

struct FailingBufferCase
{
    const char* name;
    jobject (*makeBuffer)(JNIEnv*);
    const char* message;
    const char* logLine;
};

class FailingBuffer : public testing::TestWithParam<FailingBufferCase>
{
};

TEST_P(FailingBuffer, ThrowsAndKeepsNoReference)
{
    JNIEnv* env = testEnv();
    const FailingBufferCase& c = GetParam();
    // The Pointer is created inside the frame. Once the frame ends, only a reference kept by the
    // failed init could hold the objects, and countCollected equal to size shows none was kept.
    TrackedObjects tracked(env);
    std::string log;
    PendingException thrown;
    {
        LocalFrame frame(env);
        jobject object = tracked.track(newPointerToBuffer(env, c.makeBuffer(env)));
        StdoutCapture capture;
        // The failed init must return null. The capture shows which case prints a log line: the
        // read-only heap buffer prints one, and a direct buffer without an address prints nothing.
        EXPECT_EQ(initPointerData(env, object), nullptr);
        log = capture.finish();
        thrown = takePendingException(env);
    }

    EXPECT_EQ(thrown.className, "java.lang.IllegalArgumentException");
    EXPECT_EQ(thrown.message, c.message);
    EXPECT_EQ(log, c.logLine);
    EXPECT_EQ(tracked.countCollected(), tracked.size());
}

// A read-only heap buffer has no accessible array and is not direct. A direct buffer created with
// a null address is direct but has no address to give.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailingBuffer,
    testing::Values(
        FailingBufferCase{"ReadOnlyHeapBuffer", [](JNIEnv* env) { return readOnlyLongBuffer(env, {1, 2}); },
                          "Buffer is neither direct nor has an array", "Buffer is neither direct nor has an array\n"},
        FailingBufferCase{"DirectBufferWithoutAddress", [](JNIEnv* env) { return directByteBuffer(env, nullptr, 0); },
                          "Failed to obtain direct buffer address", ""}),
    [](const testing::TestParamInfo<FailingBufferCase>& info) { return info.param.name; });

// Elements of every kind, array-backed buffers among them, also one level down: JNI allows no call
// while a critical access is held, and -Xcheck:jni reports one made anyway. The starts of an
// array-backed buffer and of a nested pointer array end with the release and are not written back.
TEST(PointerArray, HoldsEachElementsStartAndWritesBackThoseThatOutliveTheRelease)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    // The elements are an address with offset 24, a null slot, a direct buffer with offset 8, an
    // array-backed buffer with offset 8, and a nested pointer array holding an array-backed
    // buffer. The outer Pointer has offset 8 as well.
    std::array<jlong, 2> directMemory{};
    jlongArray topArray = newLongArray(env, {5, 6, 7});
    jlongArray nestedArray = newLongArray(env, {8});
    const std::vector<jobject> elements = {
        newPointerToAddress(env, OTHER_ADDRESS, 24),
        nullptr,
        newPointerToBuffer(env, directByteBuffer(env, directMemory.data(), sizeof directMemory), 8),
        newPointerToBuffer(env, wrapLongs(env, topArray), 8),
        newPointerToPointers(env, {newPointerToBuffer(env, wrapLongs(env, nestedArray))}),
    };
    jobject pointer = newPointerToPointers(env, elements, 8);

    StdoutCapture capture;
    PointerData* data = initPointerData(env, pointer);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->memoryKind, PointerArray);
    // Five elements take five jlong entries, 40 bytes, and the outer offset of 8 puts hostAddress
    // one entry past the start.
    EXPECT_EQ(data->hostSize, 5 * sizeof(jlong));
    EXPECT_EQ(addressBits(data->hostAddress), bitsAt(data->hostStart, 8));
    const jlong* addresses = addressesOf(*data);
    // Each element contributes its start, without its own byte offset.
    EXPECT_EQ(addresses[0], addressBits(OTHER_ADDRESS));
    // A null slot gives entry 0 and has no element record.
    EXPECT_EQ(addresses[1], 0);
    EXPECT_EQ(data->elementData[1], nullptr);
    EXPECT_EQ(addresses[2], addressBits(directMemory.data()));
    // The array-backed element gets a record of its own, and its entry is that record's start, not
    // the start plus 8.
    EXPECT_EQ(data->elementData[3]->memoryKind, BufferArray);
    EXPECT_EQ(addresses[3], addressBits(data->elementData[3]->hostStart));
    EXPECT_EQ(addresses[4], addressBits(data->elementData[4]->hostStart));
    // The first entry of the nested element's own address array is the start of the innermost
    // array-backed buffer.
    const jlong nestedStart = addressesOf(*data->elementData[4])[0];
    // Native code writes through the addresses it was given.
    reinterpret_cast<jlong*>(addresses[3])[2] = 70;
    reinterpret_cast<jlong*>(nestedStart)[0] = 80;
    // The entries are copied now because the release frees the memory that addresses points into.
    const std::vector<jlong> writtenBack(addresses, addresses + 5);

    // JNI_ABORT is passed, but the writes to the Java arrays are still expected below because the
    // arrays are shared.
    const bool released = releaseOk(env, data, JNI_ABORT);
    const std::string jniReports = capture.finish();

    ASSERT_TRUE(released);
    // Any -Xcheck:jni complaint printed during init or release fails the test, and the captured
    // text is shown.
    EXPECT_FALSE(hasJniReport(jniReports)) << jniReports;
    EXPECT_EQ(longArrayValues(env, topArray), (std::vector<jlong>{5, 6, 70}));
    EXPECT_EQ(longArrayValues(env, nestedArray), (std::vector<jlong>{80}));
    // Each pair is the expected address and byte offset. The address and direct-buffer elements
    // get their entries with the offset reset to 0. The array-backed element keeps 0 and its
    // offset of 8 because its start ended with the release. The nested element keeps 0 and 0.
    const std::pair<jlong, jlong> expectedFields[] = {
        {writtenBack[0], 0}, {0, 0}, {writtenBack[2], 0}, {0, 8}, {0, 0}};
    jobjectArray pointers = pointersOf(env, pointer);
    for (jsize index = 0; index < 5; ++index)
    {
        SCOPED_TRACE(index);
        jobject element = env->GetObjectArrayElement(pointers, index);
        EXPECT_TRUE(env->IsSameObject(element, elements[static_cast<size_t>(index)]));
        if (element != nullptr)
        {
            EXPECT_EQ(nativePointerOf(env, element), expectedFields[index].first);
            EXPECT_EQ(byteOffsetOf(env, element), expectedFields[index].second);
        }
    }
}

// Whatever memory an element had, an entry that native code replaced is written back.
TEST(PointerArray, EntryThatNativeCodeReplacedIsWrittenBackForEveryKindOfElement)
{
    JNIEnv* env = testEnv();
    std::array<jlong, 1> directMemory{};
    const struct
    {
        const char* name;
        jobject (*makeElement)(JNIEnv*, jlong*);
    } kinds[] = {
        {"native address", [](JNIEnv* env, jlong*) { return newPointerToAddress(env, SOME_ADDRESS, 8); }},
        {"direct buffer",
         [](JNIEnv* env, jlong* memory) { return newPointerToBuffer(env, directByteBuffer(env, memory, 8), 8); }},
        {"array-backed buffer",
         [](JNIEnv* env, jlong*) { return newPointerToBuffer(env, wrapLongs(env, newLongArray(env, {1, 2})), 8); }},
        {"pointer array", [](JNIEnv* env, jlong*) { return newPointerToPointers(env, {nullptr}, 8); }},
    };
    for (const auto& kind : kinds)
    {
        // Each kind is replaced once by an address and once by 0, and each time the element must
        // end up with exactly that value and a byte offset of 0.
        for (const jlong replacement : {addressBits(OTHER_ADDRESS), jlong{0}})
        {
            SCOPED_TRACE(std::string(kind.name) + ", replaced by " + std::to_string(replacement));
            LocalFrame frame(env);
            // The memory argument is used only by the direct-buffer kind.
            jobject element = kind.makeElement(env, directMemory.data());
            PointerData* data = initPointerData(env, newPointerToPointers(env, {element}));
            ASSERT_NE(data, nullptr);
            addressesOf(*data)[0] = replacement;

            ASSERT_TRUE(releaseOk(env, data, 0));

            EXPECT_EQ(nativePointerOf(env, element), replacement);
            EXPECT_EQ(byteOffsetOf(env, element), 0);
        }
    }
}

// Under -Xcheck:jni HotSpot frees the copy behind a critical access at its release, so an element
// that kept that address would read freed memory here (AddressSanitizer reports it).
TEST(PointerArray, ElementsOverReleasedMemoryReadTheirJavaMemoryAgain)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    jlongArray values = newLongArray(env, {7, 9, 0});
    jobject bufferElement = newPointerToBuffer(env, wrapLongs(env, values), 8);
    jobject pointersElement = newPointerToPointers(env, {newPointerToAddress(env, SOME_ADDRESS)});
    jobject pointer = newPointerToPointers(env, {bufferElement, pointersElement});
    // Two full rounds of building and releasing. The second rebuilds the records from the elements
    // that the first round may have written back.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        PointerData* data = initPointerData(env, pointer);
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(releaseOk(env, data, 0));
    }

    // bufferElement has a byte offset of 8 over {7, 9, 0}, so the properties read through it must
    // be 9 and then 0. This shows the element still refers to the Java array.
    cl_queue_properties* properties = createQueuePropertiesArray(env, bufferElement);
    expectNoPendingException(env, "createQueuePropertiesArray");
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties[0], 9u);
    EXPECT_EQ(properties[1], 0u);
    delete[] properties;

    PointerData* bufferData = initPointerData(env, bufferElement);
    ASSERT_NE(bufferData, nullptr);
    EXPECT_EQ(bufferData->memoryKind, BufferArray);
    auto* bufferValues = static_cast<jlong*>(bufferData->hostAddress);
    // bufferValues[0] is Java index 1, which is 9. Writing bufferValues[1] lands on index 2, which
    // is checked as 11 after the mode 0 release.
    EXPECT_EQ(bufferValues[0], 9);
    bufferValues[1] = 11;
    ASSERT_TRUE(releaseOk(env, bufferData, 0));
    EXPECT_EQ(longArrayValues(env, values), (std::vector<jlong>{7, 9, 11}));

    PointerData* pointersData = initPointerData(env, pointersElement);
    ASSERT_NE(pointersData, nullptr);
    EXPECT_EQ(pointersData->memoryKind, PointerArray);
    // The nested element's entry must still be SOME_ADDRESS after two rounds of write-back.
    EXPECT_EQ(addressesOf(*pointersData)[0], addressBits(SOME_ADDRESS));
    ASSERT_TRUE(releaseOk(env, pointersData, 0));
}

TEST(PointerArray, PointersWinOverBuffer)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    // The Pointer has both a pointers array and a read-only buffer that would fail if it were
    // examined. A pointer-array record with no exception shows the buffer was never looked at.
    jobject pointer = newPointer(env, {0, 0, newObjectArray(env, "org/zelk/Pointer", {nullptr}),
                                       readOnlyLongBuffer(env, {1})});

    PointerData* data = initPointerData(env, pointer);

    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->memoryKind, PointerArray);
    EXPECT_TRUE(releaseOk(env, data, 0));
}

TEST(PointerArray, NullSlotThatNativeCodeFilledGetsANewObjectOfTheComponentType)
{
    JNIEnv* env = testEnv();
    // Runs with two component types. The object created for a filled slot must be an instance of
    // the array's component class, not always Pointer.
    for (const char* componentClass : {"org/zelk/Pointer", "org/zelk/cl_mem"})
    {
        SCOPED_TRACE(componentClass);
        LocalFrame frame(env);
        jobjectArray pointers = newObjectArray(env, componentClass, {nullptr, nullptr});
        jobject pointer = newPointer(env, {0, 0, pointers, nullptr});
        PointerData* data = initPointerData(env, pointer);
        ASSERT_NE(data, nullptr);
        // Only slot 1 gets an address. Slot 0 keeps 0 and must stay null.
        addressesOf(*data)[1] = addressBits(OTHER_ADDRESS);

        std::string log;
        {
            LogLevelScope level(LOG_DEBUGTRACE);
            StdoutCapture capture;
            ASSERT_TRUE(releaseOk(env, data, 0));
            log = capture.finish();
        }

        EXPECT_EQ(env->GetObjectArrayElement(pointers, 0), nullptr);
        jobject created = env->GetObjectArrayElement(pointers, 1);
        ASSERT_NE(created, nullptr);
        jclass component = env->FindClass(componentClass);
        EXPECT_TRUE(env->IsInstanceOf(created, component));
        EXPECT_EQ(nativePointerOf(env, created), addressBits(OTHER_ADDRESS));
        EXPECT_EQ(byteOffsetOf(env, created), 0);
        // The expected log is the pointer release line followed by one creation line for slot 1,
        // using the same pointer formatting that the code prints.
        EXPECT_EQ(log, "Releasing host memory of pointers\n"
                       "Creating result pointer object at index 1 for native pointer " +
                           formatPointer(OTHER_ADDRESS) + "\n");
    }
}

// NativePointerObject's constructor is protected, so no element can be made for the slot.
TEST(PointerArray, FailedWriteBackLeavesTheRecordForASecondRelease)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    jobjectArray pointers = newObjectArray(env, "org/zelk/NativePointerObject", {nullptr});
    PointerData* data = initPointerData(env, newPointer(env, {0, 0, pointers, nullptr}));
    ASSERT_NE(data, nullptr);
    addressesOf(*data)[0] = addressBits(OTHER_ADDRESS);

    // The first release fails with IllegalAccessException but leaves the record, so data stays
    // non-null for a second attempt.
    EXPECT_FALSE(releasePointerData(env, data, 0));
    EXPECT_EQ(takePendingException(env).className, "java.lang.IllegalAccessException");
    ASSERT_NE(data, nullptr);

    jobject element = newPointerToAddress(env, SOME_ADDRESS);
    // With an element in the slot, the second release writes the entry into it instead of creating
    // an object.
    env->SetObjectArrayElement(pointers, 0, element);
    EXPECT_TRUE(releaseOk(env, data, 0));
    EXPECT_EQ(nativePointerOf(env, element), addressBits(OTHER_ADDRESS));
}

// The failed release has ended the critical accesses already, so the second one no longer sees where
// an array-backed buffer started and must keep the first release's verdict. The slot that fails the
// write-back comes before every other entry (nothing written yet) or after them (all written once).
TEST(PointerArray, SecondReleaseAfterAFailedWriteBackKeepsTheEntriesThatDied)
{
    JNIEnv* env = testEnv();
    const struct
    {
        const char* name;
        jobject (*makeElement)(JNIEnv*, jlongArray);
        // What native code leaves in the element's entry; none: the element's start, untouched.
        std::optional<jlong> nativeEntry;
        // The address and byte offset each row's element must hold after the second release.
        jlong nativePointer;
        jlong byteOffset;
    } rows[] = {
        {"array-backed buffer left at its start",
         [](JNIEnv* env, jlongArray values) { return newPointerToBuffer(env, wrapLongs(env, values), 8); },
         std::nullopt, 0, 8},
        {"nested pointer array left at its start",
         [](JNIEnv* env, jlongArray values) {
             return newPointerToPointers(env, {newPointerToBuffer(env, wrapLongs(env, values))}, 8);
         },
         std::nullopt, 0, 8},
        {"array-backed buffer replaced by an address",
         [](JNIEnv* env, jlongArray values) { return newPointerToBuffer(env, wrapLongs(env, values), 8); },
         addressBits(OTHER_ADDRESS), addressBits(OTHER_ADDRESS), 0},
        {"array-backed buffer replaced by null",
         [](JNIEnv* env, jlongArray values) { return newPointerToBuffer(env, wrapLongs(env, values), 8); },
         jlong{0}, 0, 0},
    };
    const size_t rowCount = std::size(rows);
    for (const bool failingSlotFirst : {true, false})
    {
        SCOPED_TRACE(failingSlotFirst ? "failing slot first" : "failing slot last");
        // With four rows, a failing slot that comes first is index 0 and the rows take slots 1 to
        // 4. A failing slot that comes last is index 4 and the rows take 0 to 3. firstRowSlot maps
        // each row to its slot.
        const size_t failingSlot = failingSlotFirst ? 0 : rowCount;
        const size_t firstRowSlot = failingSlotFirst ? 1 : 0;
        TrackedObjects tracked(env);
        {
            LocalFrame frame(env);
            std::vector<jobject> elements;
            for (const auto& row : rows)
            {
                // Both the long array and the element are tracked, so the final check sees every
                // one of them collectable once the frame has ended.
                elements.push_back(tracked.track(row.makeElement(env, tracked.track(newLongArray(env, {1, 2})))));
            }
            // NativePointerObject's constructor is protected: the slot that native code fills fails.
            elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(failingSlot), nullptr);
            jobjectArray pointers = newObjectArray(env, "org/zelk/NativePointerObject", elements);
            jobject pointer = tracked.track(newPointer(env, {0, 0, pointers, nullptr}));

            StdoutCapture capture;
            size_t outstandingAllocations = 0;
            bool secondReleased = false;
            {
                // Nothing fails: it counts what the records leave allocated.
                AllocationFailure allocations(SIZE_MAX);
                PointerData* data = initPointerData(env, pointer);
                ASSERT_NE(data, nullptr);
                for (size_t row = 0; row < rowCount; ++row)
                {
                    // Rows with no nativeEntry keep the element's start that init wrote.
                    if (rows[row].nativeEntry)
                    {
                        addressesOf(*data)[firstRowSlot + row] = *rows[row].nativeEntry;
                    }
                }
                // A non-zero entry in the null slot makes the release create an element there.
                // This fails for NativePointerObject, which is what makes the first release fail.
                addressesOf(*data)[failingSlot] = addressBits(SOME_ADDRESS);

                EXPECT_FALSE(releasePointerData(env, data, 0));
                EXPECT_EQ(takePendingException(env).className, "java.lang.IllegalAccessException");
                ASSERT_NE(data, nullptr);

                // The slot is filled with an element carrying OTHER_ADDRESS and offset 8. The
                // checks below expect the second release to overwrite these with SOME_ADDRESS and
                // 0.
                env->SetObjectArrayElement(pointers, static_cast<jsize>(failingSlot),
                                           newPointerToAddress(env, OTHER_ADDRESS, 8));
                secondReleased = releaseOk(env, data, 0);
                outstandingAllocations = allocations.allocationsOutstanding();
            }
            const std::string jniReports = capture.finish();

            ASSERT_TRUE(secondReleased);
            // Zero outstanding allocations after two releases means every record was freed exactly
            // once.
            EXPECT_EQ(outstandingAllocations, 0u);
            EXPECT_FALSE(hasJniReport(jniReports)) << jniReports;
            for (size_t row = 0; row < rowCount; ++row)
            {
                SCOPED_TRACE(rows[row].name);
                // Rows left at their start are expected to keep address 0 and offset 8. Replaced
                // rows are expected to take the entry with offset 0.
                EXPECT_EQ(nativePointerOf(env, elements[firstRowSlot + row]), rows[row].nativePointer);
                EXPECT_EQ(byteOffsetOf(env, elements[firstRowSlot + row]), rows[row].byteOffset);
            }
            jobject filled = env->GetObjectArrayElement(pointers, static_cast<jsize>(failingSlot));
            EXPECT_EQ(nativePointerOf(env, filled), addressBits(SOME_ADDRESS));
            EXPECT_EQ(byteOffsetOf(env, filled), 0);
        }
        EXPECT_EQ(tracked.countCollected(), tracked.size());
    }
}

// The Java side should leave the pointers array alone in between; when it does not, the write-back
// stays within the addresses that were built and every element record is freed.
TEST(PointerArray, ReplacedPointersArrayIsWrittenOnlyWithinTheBuiltAddresses)
{
    JNIEnv* env = testEnv();
    // The replacement array has 1 element or 4, one shorter and one longer than the two entries
    // that were built.
    for (const jsize replacementLength : {1, 4})
    {
        SCOPED_TRACE(replacementLength);
        TrackedObjects tracked(env);
        {
            LocalFrame frame(env);
            const void* const thirdAddress = reinterpret_cast<void*>(0x3000);
            // The original second element is tracked, so the check at the end shows the record
            // stopped holding the old array's elements.
            jobject second = tracked.track(newPointerToAddress(env, thirdAddress));
            jobject pointer = newPointerToPointers(env, {newPointerToAddress(env, SOME_ADDRESS), second});
            std::vector<jobject> replacements;
            for (jsize index = 0; index < replacementLength; ++index)
            {
                replacements.push_back(newPointerToAddress(env, OTHER_ADDRESS, 4));
            }
            jobjectArray replacementArray = newObjectArray(env, "org/zelk/Pointer", replacements);
            PointerData* data = initPointerData(env, pointer);
            ASSERT_NE(data, nullptr);
            // Swaps in a different pointers array between init and release.
            setPointers(env, pointer, replacementArray);

            ASSERT_TRUE(releaseOk(env, data, 0));

            // Built entries go to the matching replacements. Replacement 1 exists only when the
            // length is 4, and replacements from index 2 on have no built entry, so they keep
            // OTHER_ADDRESS and offset 4.
            EXPECT_EQ(nativePointerOf(env, replacements[0]), addressBits(SOME_ADDRESS));
            if (replacements.size() > 1)
            {
                EXPECT_EQ(nativePointerOf(env, replacements[1]), addressBits(thirdAddress));
            }
            for (size_t index = 2; index < replacements.size(); ++index)
            {
                EXPECT_EQ(nativePointerOf(env, replacements[index]), addressBits(OTHER_ADDRESS));
                EXPECT_EQ(byteOffsetOf(env, replacements[index]), 4);
            }
        }
        EXPECT_EQ(tracked.countCollected(), tracked.size());
    }
}

TEST(PointerArray, FailingElementEndsWhatTheEarlierElementsHold)
{
    JNIEnv* env = testEnv();
    TrackedObjects tracked(env);
    {
        LocalFrame frame(env);
        jlongArray values = tracked.track(newLongArray(env, {1, 2}));
        // The first element is an array-backed buffer and the second a read-only buffer that
        // fails. The init must return null, leave values unchanged and release what the first
        // element held, so everything can be collected.
        jobject object = tracked.track(newPointerToPointers(
            env, {newPointerToBuffer(env, wrapLongs(env, values)), newPointerToBuffer(env, readOnlyLongBuffer(env, {3}))}));

        EXPECT_EQ(initPointerData(env, object), nullptr);
        EXPECT_EQ(takePendingException(env).message, "Buffer is neither direct nor has an array");
        EXPECT_EQ(longArrayValues(env, values), (std::vector<jlong>{1, 2}));
    }
    EXPECT_EQ(tracked.countCollected(), tracked.size());
}

// Allocations of the fixture in order: the outer record, its two arrays, the records of the first
// two elements, the third element's record and its two arrays, and the record of its element.
TEST(PointerArray, EveryFailedAllocationThrowsAndFreesWhatWasBuilt)
{
    JNIEnv* env = testEnv();
    const char* const record = "Out of memory while initializing pointer data";
    const char* const arrays = "Out of memory while obtaining native pointers";
    // Index i is the message expected when allocation i fails. Nine allocations are listed.
    const std::vector<const char*> messageOfAllocation = {record, arrays, arrays, record, record,
                                                          record, arrays, arrays, record};
    // The last pass, one past the list, fails nothing. There failed() must be false, which shows
    // init makes no more than the nine allocations listed.
    for (size_t failing = 0; failing <= messageOfAllocation.size(); ++failing)
    {
        SCOPED_TRACE(failing);
        TrackedObjects tracked(env);
        {
            LocalFrame frame(env);
            jlongArray values = tracked.track(newLongArray(env, {1, 2}));
            jobject object = tracked.track(newPointerToPointers(
                env, {newPointerToAddress(env, SOME_ADDRESS), newPointerToBuffer(env, wrapLongs(env, values)),
                      newPointerToPointers(env, {newPointerToAddress(env, OTHER_ADDRESS)})}));

            PointerData* data = nullptr;
            bool failed = false;
            {
                AllocationFailure failure(failing);
                data = initPointerData(env, object);
                failed = failure.failed();
            }
            if (failing == messageOfAllocation.size())
            {
                EXPECT_FALSE(failed) << "an allocation without an expected message";
                ASSERT_NE(data, nullptr);
                EXPECT_TRUE(releaseOk(env, data, 0));
                continue;
            }
            EXPECT_EQ(data, nullptr);
            const PendingException thrown = takePendingException(env);
            EXPECT_EQ(thrown.className, "java.lang.OutOfMemoryError");
            EXPECT_EQ(thrown.message, messageOfAllocation[failing]);
            // Even with the allocation failing part way through, the Java array must not have been
            // changed by writing back partial state.
            EXPECT_EQ(longArrayValues(env, values), (std::vector<jlong>{1, 2}));
        }
        EXPECT_EQ(tracked.countCollected(), tracked.size());
    }
}

// HotSpot's out-of-memory path gives a null global reference with its error pending, when JNI allows
// no further call but the few that handle exceptions: -Xcheck:jni reports any other.
TEST(PointerData, EveryFailedGlobalReferenceLeavesTheVirtualMachinesErrorAndHoldsNothing)
{
    JNIEnv* env = testEnv();
    const struct
    {
        const char* name;
        jobject (*makePointer)(JNIEnv*, jlongArray);
        // The number of global references the shape's init is expected to make. The loop fails
        // each of them in turn and then runs once with none failing.
        size_t references;
    } shapes[] = {
        {"array-backed buffer", [](JNIEnv* env, jlongArray values) { return newPointerToBuffer(env, wrapLongs(env, values)); },
         2},
        {"pointer array",
         [](JNIEnv* env, jlongArray values) {
             return newPointerToPointers(
                 env, {newPointerToAddress(env, SOME_ADDRESS),
                       newPointerToPointers(env, {newPointerToBuffer(env, wrapLongs(env, values), 8)})});
         },
         5},
    };
    for (const auto& shape : shapes)
    {
        for (size_t failing = 0; failing <= shape.references; ++failing)
        {
            SCOPED_TRACE(std::string(shape.name) + ", failing reference " + std::to_string(failing));
            TrackedObjects tracked(env);
            {
                LocalFrame frame(env);
                jlongArray values = tracked.track(newLongArray(env, {1, 2}));
                jobject object = tracked.track(shape.makePointer(env, values));

                StdoutCapture jniReports;
                PointerData* data = nullptr;
                bool failed = false;
                {
                    // The predicate fails only the global reference call whose index equals
                    // failing.
                    GlobalReferenceFailure failure(env, [failing](size_t call, jobject) { return call == failing; });
                    data = initPointerData(env, object);
                    failed = failure.failed();
                }
                jniReports.finish();

                if (failing == shape.references)
                {
                    EXPECT_FALSE(failed) << "more global references than expected";
                    ASSERT_NE(data, nullptr);
                    EXPECT_TRUE(releaseOk(env, data, 0));
                    continue;
                }
                EXPECT_TRUE(failed);
                EXPECT_EQ(data, nullptr);
                const PendingException thrown = takePendingException(env);
                EXPECT_EQ(thrown.className, "java.lang.OutOfMemoryError");
                // The error left pending must be the one from the failed reference, with its
                // message, not a replacement raised by the code.
                EXPECT_EQ(thrown.message, GlobalReferenceFailure::message);
                EXPECT_EQ(longArrayValues(env, values), (std::vector<jlong>{1, 2}));
            }
            EXPECT_EQ(tracked.countCollected(), tracked.size());
        }
    }
}

TEST(PointerData, ReleaseDropsTheReferencesItHeld)
{
    JNIEnv* env = testEnv();
    TrackedObjects tracked(env);
    {
        LocalFrame frame(env);
        jlongArray values = tracked.track(newLongArray(env, {1}));
        PointerData* data = initPointerData(
            env, tracked.track(newPointerToPointers(env, {newPointerToBuffer(env, wrapLongs(env, values))})));
        ASSERT_NE(data, nullptr);
        ASSERT_TRUE(releaseOk(env, data, 0));
    }
    EXPECT_EQ(tracked.countCollected(), tracked.size());
}

struct LogCase
{
    const char* name;
    jobject (*makePointer)(JNIEnv*);
    std::string buildLines;
    std::string releaseLine;
};

class PointerDataLog : public testing::TestWithParam<LogCase>
{
};

TEST_P(PointerDataLog, TellsHowTheMemoryWasObtainedAndReleased)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    const LogCase& c = GetParam();
    jobject pointer = c.makePointer(env);
    // The raised level covers both the build capture and the release capture.
    LogLevelScope level(LOG_DEBUGTRACE);

    StdoutCapture buildCapture;
    PointerData* data = initPointerData(env, pointer);
    const std::string buildLog = buildCapture.finish();
    ASSERT_NE(data, nullptr);
    StdoutCapture releaseCapture;
    EXPECT_TRUE(releaseOk(env, data, 0));
    const std::string releaseLog = releaseCapture.finish();

    // Every build log starts with the initialising line for the Pointer, even for a null object,
    // followed by the lines specific to the kind.
    EXPECT_EQ(buildLog, "Initializing pointer data for Java Pointer object " + formatPointer(pointer) + "\n" +
                            c.buildLines);
    EXPECT_EQ(releaseLog, c.releaseLine);
}

// A null object, a native address, an empty Pointer and a direct buffer all share one release
// line. An array-backed buffer and a pointer array each log their own.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PointerDataLog,
    testing::Values(
        LogCase{"NullObject", [](JNIEnv*) -> jobject { return nullptr; }, "",
                "Releasing pointer data for direct or native data\n"},
        LogCase{"NativeAddress", [](JNIEnv* env) { return newPointerToAddress(env, SOME_ADDRESS); },
                "Obtaining native pointer " + formatPointer(SOME_ADDRESS) + "\n",
                "Releasing pointer data for direct or native data\n"},
        LogCase{"NoMemory", [](JNIEnv* env) { return newPointer(env, {}); }, "",
                "Releasing pointer data for direct or native data\n"},
        LogCase{"DirectBuffer",
                [](JNIEnv* env) {
                    // The variable is static so that the memory outlives the lambda. A captureless
                    // lambda is needed here because it converts to the function pointer in
                    // LogCase.
                    static jlong memory;
                    return newPointerToBuffer(env, directByteBuffer(env, &memory, sizeof memory));
                },
                "Obtaining host memory from direct java buffer\n", "Releasing pointer data for direct or native data\n"},
        LogCase{"ArrayBackedBuffer",
                [](JNIEnv* env) { return newPointerToBuffer(env, wrapLongs(env, newLongArray(env, {1}))); },
                "Obtaining host memory from array in java buffer\n",
                "Releasing host memory from array in java buffer\n"},
        LogCase{"EmptyPointers", [](JNIEnv* env) { return newPointerToPointers(env, {}); },
                "Obtaining pointers in host memory\n", "Releasing host memory of pointers\n"}),
    [](const testing::TestParamInfo<LogCase>& info) { return info.param.name; });

TEST(SetNativePointer, SetsTheAddressAndClearsTheOffset)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    jobject pointer = newPointerToAddress(env, SOME_ADDRESS, 8);

    // The address is replaced and the byte offset of 8 is cleared to 0. The call with a null
    // object must do nothing and raise nothing.
    setNativePointer(env, pointer, addressBits(OTHER_ADDRESS));
    setNativePointer(env, nullptr, addressBits(OTHER_ADDRESS));

    expectNoPendingException(env, "setNativePointer");
    EXPECT_EQ(nativePointerOf(env, pointer), addressBits(OTHER_ADDRESS));
    EXPECT_EQ(byteOffsetOf(env, pointer), 0);
}
