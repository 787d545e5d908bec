// The OpenCL structures read from (and written to) their Java objects, and the handle lists built
// from the first `count` elements of a Java array.

#include "AllocationFailure.h"
#include "CLJNIUtils.h"
#include "PointerObjects.h"
#include "PointerUtils.h"
#include "TestJvm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace
{
// Any exception from creating the object, such as a missing class, becomes a test failure labelled
// with className.
jobject newObject(JNIEnv* env, const char* className)
{
    jclass cls = env->FindClass(className);
    jobject object = env->NewObject(cls, env->GetMethodID(cls, "<init>", "()V"));
    env->DeleteLocalRef(cls);
    expectNoPendingException(env, className);
    return object;
}
}

TEST(ImageFormat, NullObjectGivesZeros)
{
    // The fields start at 7 and 8, so reading zeros afterwards shows that the null object really
    // wrote them.
    cl_image_format format{7, 8};
    getCl_image_format(testEnv(), nullptr, format);
    EXPECT_EQ(format.image_channel_order, 0u);
    EXPECT_EQ(format.image_channel_data_type, 0u);
}

TEST(ImageFormat, IsReadAndWrittenFieldByField)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    jobject javaFormat = newObject(env, "org/zelk/cl_image_format");
    // -1 stored in the Java int field must come back as 0xFFFFFFFF in the unsigned OpenCL field,
    // which shows the bit pattern is kept.
    env->SetIntField(javaFormat, cl_image_format_image_channel_order, 0x10B5);
    env->SetIntField(javaFormat, cl_image_format_image_channel_data_type, -1);

    cl_image_format format{};
    getCl_image_format(env, javaFormat, format);
    EXPECT_EQ(format.image_channel_order, 0x10B5u);
    EXPECT_EQ(format.image_channel_data_type, 0xFFFFFFFFu);

    cl_image_format written{0x10B0, 0x10DE};
    setCl_image_format(env, javaFormat, written);
    // Writing to a null object must do nothing and raise nothing. The earlier write through
    // javaFormat is what the reads below check.
    setCl_image_format(env, nullptr, written);
    expectNoPendingException(env, "setCl_image_format");
    EXPECT_EQ(env->GetIntField(javaFormat, cl_image_format_image_channel_order), 0x10B0);
    EXPECT_EQ(env->GetIntField(javaFormat, cl_image_format_image_channel_data_type), 0x10DE);
}

namespace
{
// Flattens every field into one vector so that a single EXPECT_EQ compares them all. The buffer
// handle goes in as its address bits.
std::vector<uint64_t> fieldsOf(const cl_image_desc& desc)
{
    return {desc.image_type,       desc.image_width,     desc.image_height,      desc.image_depth,
            desc.image_array_size, desc.image_row_pitch, desc.image_slice_pitch, desc.num_mip_levels,
            desc.num_samples,      static_cast<uint64_t>(addressBits(desc.buffer))};
}
}

TEST(ImageDesc, NullObjectGivesABufferTypeAndZeros)
{
    cl_image_desc desc;
    // Filling with 0x5A makes every field non-zero, so each expected zero, and the buffer image
    // type, shows a value that was actually written.
    std::memset(&desc, 0x5A, sizeof desc);
    getCl_image_desc(testEnv(), nullptr, desc);

    EXPECT_EQ(fieldsOf(desc), (std::vector<uint64_t>{CL_MEM_OBJECT_BUFFER, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(ImageDesc, ObjectGivesEveryFieldAndItsBuffersHandle)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    // Runs twice: once with no buffer object, expecting handle 0, and once with a cl_mem object
    // whose handle is 0x5000.
    const std::pair<jobject, uint64_t> buffers[] = {
        {nullptr, 0},
        {newHandleObject(env, "org/zelk/cl_mem", 0x5000), 0x5000},
    };
    for (const auto& [javaBuffer, handle] : buffers)
    {
        jobject javaDesc = newObject(env, "org/zelk/cl_image_desc");
        env->SetIntField(javaDesc, cl_image_desc_image_type, 0);
        env->SetLongField(javaDesc, cl_image_desc_image_width, 1);
        env->SetLongField(javaDesc, cl_image_desc_image_height, 2);
        env->SetLongField(javaDesc, cl_image_desc_image_depth, 3);
        env->SetLongField(javaDesc, cl_image_desc_image_array_size, 4);
        env->SetLongField(javaDesc, cl_image_desc_image_row_pitch, 5);
        // -1 in the Java long is expected to come back as UINT64_MAX, with all bits kept.
        env->SetLongField(javaDesc, cl_image_desc_image_slice_pitch, -1);
        env->SetIntField(javaDesc, cl_image_desc_num_mip_levels, 6);
        env->SetIntField(javaDesc, cl_image_desc_num_samples, 7);
        env->SetObjectField(javaDesc, cl_image_desc_buffer, javaBuffer);

        cl_image_desc desc{};
        // buffer is preset so that the run with a null Java buffer shows it reset to a zero
        // handle.
        desc.buffer = reinterpret_cast<cl_mem>(0x9999);
        getCl_image_desc(env, javaDesc, desc);

        EXPECT_EQ(fieldsOf(desc), (std::vector<uint64_t>{0, 1, 2, 3, 4, 5, UINT64_MAX, 6, 7, handle}));
    }
}

TEST(BufferRegion, IsReadFromTheObjectOrZero)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    jobject javaRegion = newObject(env, "org/zelk/cl_buffer_region");
    env->SetLongField(javaRegion, cl_buffer_region_origin, 16);
    env->SetLongField(javaRegion, cl_buffer_region_size, -1);

    // The preset values of 1 make the zeros from the null object visible. Then a size of -1 is
    // expected to read back as SIZE_MAX.
    cl_buffer_region region{1, 1};
    getCl_buffer_region(env, nullptr, region);
    EXPECT_EQ(region.origin, 0u);
    EXPECT_EQ(region.size, 0u);
    getCl_buffer_region(env, javaRegion, region);
    EXPECT_EQ(region.origin, 16u);
    EXPECT_EQ(region.size, SIZE_MAX);
}

namespace
{
// Calls one of the create functions. A null result, which is every failure case, becomes nullopt.
// Otherwise the addresses of the first count entries are copied and the list is freed with
// delete[].
template <typename Entry, Entry* (*create)(JNIEnv*, jobjectArray, cl_uint)>
std::optional<std::vector<jlong>> buildList(JNIEnv* env, jobjectArray array, cl_uint count)
{
    Entry* list = create(env, array, count);
    if (list == nullptr)
    {
        return std::nullopt;
    }
    std::vector<jlong> entries;
    for (cl_uint index = 0; index < count; ++index)
    {
        entries.push_back(addressBits(list[index]));
    }
    delete[] list;
    return entries;
}

// One row per kind of handle list: the element class that fills the Java array, a builder for that
// kind, and the message expected for each kind of failure.
struct HandleListCase
{
    const char* name;
    const char* elementClass;
    std::optional<std::vector<jlong>> (*build)(JNIEnv*, jobjectArray, cl_uint);
    const char* outOfMemory;
    const char* tooShort;
    const char* nullElement;
    const char* nullArray;
};

const HandleListCase handleLists[] = {
    {"Event", "org/zelk/cl_event", buildList<cl_event, createEventList>, "Out of memory during event array creation",
     "Event list size is smaller than specified number of events", "Event list contains 'null' elements",
     "Event list is null"},
    {"Device", "org/zelk/cl_device_id", buildList<cl_device_id, createDeviceList>,
     "Out of memory during device array creation", "Device list size is smaller than specified number of devices",
     "Device list contains 'null' elements", "Device list is null"},
    {"Mem", "org/zelk/cl_mem", buildList<cl_mem, createMemList>, "Out of memory during mem array creation",
     "Memory object list size is smaller than specified number of memory objects",
     "Memory object list contains 'null' elements", "Memory object list is null"},
    {"SvmPointer", "org/zelk/Pointer", buildList<void*, createSvmPointers>, "Out of memory during pointer array creation",
     "Pointer array size is smaller than specified number of pointers", "Pointer array contains 'null' elements",
     "Pointer array is null"},
    {"Program", "org/zelk/cl_program", buildList<cl_program, createProgramList>,
     "Out of memory during program array creation", "Program list size is smaller than specified number of programs",
     "Program list contains 'null' elements", "Program list is null"},
};
}

class HandleList : public testing::TestWithParam<HandleListCase>
{
protected:
    // Elements with the given handles, each with a byte offset that the lists do not use.
    jobjectArray handles(const std::vector<jlong>& values)
    {
        JNIEnv* env = testEnv();
        std::vector<jobject> elements;
        for (const jlong value : values)
        {
            jobject element = newHandleObject(env, GetParam().elementClass, value);
            // Every element gets a byte offset of 8. The expected entries equal the bare handles,
            // which shows the offset is ignored.
            env->SetLongField(element, NativePointerObject_byteOffset, 8);
            elements.push_back(element);
        }
        // The array's component type is the row's element class, not Object.
        return newObjectArray(env, GetParam().elementClass, elements);
    }

    void expectThrown(const char* className, const char* message)
    {
        const PendingException thrown = takePendingException(testEnv());
        EXPECT_EQ(thrown.className, className);
        EXPECT_EQ(thrown.message, message);
    }
};

TEST_P(HandleList, TakesTheHandlesOfTheFirstCountElements)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);

    // From five elements with a count of 3, only the first three handles are taken. A zero handle
    // is accepted as a value. An empty array with a count of 0 gives an empty list, not nullopt.
    EXPECT_EQ(GetParam().build(env, handles({0x10, 0, 0x30, 0x40, 0x50}), 3), (std::vector<jlong>{0x10, 0, 0x30}));
    EXPECT_EQ(GetParam().build(env, handles({}), 0), std::vector<jlong>{});
    expectNoPendingException(env, GetParam().name);
}

TEST_P(HandleList, ShortArrayNullElementAndNullArrayAreRefused)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);

    // Three ways to be refused: two elements when three are asked for gives
    // ArrayIndexOutOfBoundsException; a null at index 1 gives NullPointerException; a null array
    // gives NullPointerException even with a count of 0.
    EXPECT_EQ(GetParam().build(env, handles({0x10, 0x20}), 3), std::nullopt);
    expectThrown("java.lang.ArrayIndexOutOfBoundsException", GetParam().tooShort);

    jobjectArray withNull = handles({0x10, 0x20, 0x30});
    env->SetObjectArrayElement(withNull, 1, nullptr);
    EXPECT_EQ(GetParam().build(env, withNull, 3), std::nullopt);
    expectThrown("java.lang.NullPointerException", GetParam().nullElement);

    EXPECT_EQ(GetParam().build(env, nullptr, 0), std::nullopt);
    expectThrown("java.lang.NullPointerException", GetParam().nullArray);
}

// The list is allocated before the array's length is compared.
TEST_P(HandleList, FailedAllocationIsReportedBeforeAShortArray)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    jobjectArray shortArray = handles({0x10});
    std::optional<std::vector<jlong>> list;
    {
        // The array has one element but two are asked for. The expected OutOfMemoryError, rather
        // than ArrayIndexOutOfBoundsException, shows the list was allocated before the length was
        // checked, and failed() confirms that the failure really happened.
        AllocationFailure failure(0);
        list = GetParam().build(env, shortArray, 2);
        EXPECT_TRUE(failure.failed());
    }

    EXPECT_EQ(list, std::nullopt);
    expectThrown("java.lang.OutOfMemoryError", GetParam().outOfMemory);
}

// The lambda names each instance after the row's name field, for example
// Lists/HandleList.TakesTheHandlesOfTheFirstCountElements/Event.
INSTANTIATE_TEST_SUITE_P(Lists, HandleList, testing::ValuesIn(handleLists),
                         [](const testing::TestParamInfo<HandleListCase>& info) { return info.param.name; });
