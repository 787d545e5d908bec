// Handles between Java handle objects and native code: single handles read and written back,
// cl_mem objects made around a handle, and handle arrays built from and written back into Java
// object arrays.

#include "CLJNIUtils.h"
#include "ConversionChecks.h"
#include "ConversionsCL.h"
#include "TestJvm.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
// Distinct non-zero pointer values that tell the entries apart in failure output; UNTOUCHED marks
// a native value a call must leave alone.
constexpr jlong FIRST_HANDLE = 0x1000;
constexpr jlong SECOND_HANDLE = 0x2000;
constexpr jlong THIRD_HANDLE = 0x3000;
constexpr jlong UNTOUCHED = 0x7777;

// Maps each OpenCL handle type to the Java class whose objects wrap it; only these four have a
// mapping, so any other type fails to compile.
template <typename Handle>
struct JavaClassOf;
template <>
struct JavaClassOf<cl_context>
{
    static constexpr const char* name = "org/zelk/cl_context";
};
template <>
struct JavaClassOf<cl_mem>
{
    static constexpr const char* name = "org/zelk/cl_mem";
};
template <>
struct JavaClassOf<cl_event>
{
    static constexpr const char* name = "org/zelk/cl_event";
};
template <>
struct JavaClassOf<cl_command_queue>
{
    static constexpr const char* name = "org/zelk/cl_command_queue";
};

template <typename Handle>
jobject newHandle(JNIEnv* env, jlong nativePointer)
{
    return newHandleObject(env, JavaClassOf<Handle>::name, nativePointer);
}

// An array of handle objects; std::nullopt stands for a null element.
template <typename Handle>
jobjectArray newHandleArray(JNIEnv* env, const std::vector<std::optional<jlong>>& nativePointers)
{
    jclass cls = env->FindClass(JavaClassOf<Handle>::name);
    // Elements start out null, so a skipped std::nullopt entry stays a null element.
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(nativePointers.size()), cls, nullptr);
    env->DeleteLocalRef(cls);
    for (size_t index = 0; index < nativePointers.size(); ++index)
    {
        if (nativePointers[index])
        {
            jobject element = newHandle<Handle>(env, *nativePointers[index]);
            env->SetObjectArrayElement(array, static_cast<jsize>(index), element);
            // Deleting each element's reference keeps the caller's local frame from growing with
            // the array length.
            env->DeleteLocalRef(element);
        }
    }
    expectNoPendingException(env, "newHandleArray");
    return array;
}

// Reads each element's native pointer back, writing -1 for a null element.
std::vector<jlong> nativePointersOf(JNIEnv* env, jobjectArray array)
{
    std::vector<jlong> values;
    for (jsize index = 0; index < env->GetArrayLength(array); ++index)
    {
        jobject element = env->GetObjectArrayElement(array, index);
        values.push_back(element == nullptr ? -1 : nativePointerOf(env, element));
        env->DeleteLocalRef(element);
    }
    return values;
}
}

// Single-handle read: the cl_context, cl_event and cl_command_queue overloads.
template <typename Handle>
class SingleHandleRead : public testing::Test
{
};
using ReadHandles = testing::Types<cl_context, cl_event, cl_command_queue>;
TYPED_TEST_SUITE(SingleHandleRead, ReadHandles);

TYPED_TEST(SingleHandleRead, TakesNativePointerOnlyWhenFilledAndNullForANullObject)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    struct Case
    {
        std::optional<jlong> nativePointer;
        bool fill;
        jlong expected;
    };
    // With fill the pointer is copied as is, 0 and -1 included; without fill the native value
    // keeps UNTOUCHED; a null object gives a null handle whatever the flag.
    const Case cases[] = {
        {FIRST_HANDLE, true, FIRST_HANDLE},
        {0, true, 0},
        {-1, true, -1},
        {FIRST_HANDLE, false, UNTOUCHED},
        {std::nullopt, true, 0},
        {std::nullopt, false, 0},
    };
    for (const Case& c : cases)
    {
        jobject object = c.nativePointer ? newHandle<TypeParam>(env, *c.nativePointer) : nullptr;
        // Preset so that a skipped write shows up as UNTOUCHED.
        TypeParam native = handleFromBits<TypeParam>(UNTOUCHED);

        EXPECT_TRUE(initNative(env, object, native, c.fill));

        EXPECT_EQ(handleBits(native), c.expected) << "fill " << c.fill << ", object " << (object != nullptr);
        expectNoPendingException(env, "initNative");
    }
}

// Single-handle write-back: the cl_mem, cl_event and cl_command_queue overloads.
template <typename Handle>
class SingleHandleWriteBack : public testing::Test
{
};
using WrittenBackHandles = testing::Types<cl_mem, cl_event, cl_command_queue>;
TYPED_TEST_SUITE(SingleHandleWriteBack, WrittenBackHandles);

TYPED_TEST(SingleHandleWriteBack, StoresOnlyANonNullHandleAndAlwaysClearsTheNativeOne)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    struct Case
    {
        jlong native;
        bool writeBack;
        jlong expectedInJava;
    };
    // Only a non-zero native handle with write-back set reaches the Java object; a zero handle or
    // no write-back leaves FIRST_HANDLE.
    const Case cases[] = {
        {SECOND_HANDLE, true, SECOND_HANDLE},
        {0, true, FIRST_HANDLE},
        {SECOND_HANDLE, false, FIRST_HANDLE},
    };
    for (const Case& c : cases)
    {
        jobject object = newHandle<TypeParam>(env, FIRST_HANDLE);
        TypeParam native = handleFromBits<TypeParam>(c.native);

        EXPECT_TRUE(releaseNative(env, native, object, c.writeBack));

        EXPECT_EQ(nativePointerOf(env, object), c.expectedInJava) << "native " << c.native << ", write-back " << c.writeBack;
        // The native handle is cleared in every case, written back or not.
        EXPECT_EQ(native, nullptr);
        expectNoPendingException(env, "releaseNative");
    }
}

TYPED_TEST(SingleHandleWriteBack, ANullObjectIsNoFailure)
{
    JNIEnv* env = testEnv();
    jobject object = nullptr;
    TypeParam native = handleFromBits<TypeParam>(SECOND_HANDLE);

    // With no object to write to, the release still succeeds and clears the native handle.
    EXPECT_TRUE(releaseNative(env, native, object, true));

    EXPECT_EQ(native, nullptr);
    expectNoPendingException(env, "releaseNative");
}

TEST(CreateMemObject, WrapsTheHandleInANewClMem)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    cl_mem native = handleFromBits<cl_mem>(THIRD_HANDLE);

    jobject object = create(env, native);

    ASSERT_NE(object, nullptr);
    jclass memClass = env->FindClass("org/zelk/cl_mem");
    EXPECT_TRUE(env->IsInstanceOf(object, memClass));
    EXPECT_EQ(nativePointerOf(env, object), THIRD_HANDLE);
    // Wrapping reads the handle but leaves it unchanged.
    EXPECT_EQ(handleBits(native), THIRD_HANDLE);
    expectNoPendingException(env, "create");
}

TEST(CreateMemObject, ANullHandleGivesNullWithoutException)
{
    JNIEnv* env = testEnv();
    cl_mem native = nullptr;

    // A null handle gives no object and raises nothing.
    EXPECT_EQ(create(env, native), nullptr);
    expectNoPendingException(env, "create");
}

// The cached class is replaced by one that cannot be instantiated (java.lang.Number is abstract),
// so that making the object leaves the virtual machine's own exception pending.
TEST(CreateMemObject, LeavesTheConstructorsExceptionPendingAndGivesNull)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    jclass number = env->FindClass("java/lang/Number");
    // These cached globals are used by every later cl_mem creation, so they are saved here and put
    // back before any check runs.
    const jclass savedClass = cl_mem_Class;
    const jmethodID savedConstructor = cl_mem_Constructor;
    cl_mem_Class = number;
    // Number's no-argument constructor is found, but the class is abstract, so building an
    // instance fails inside the virtual machine.
    cl_mem_Constructor = env->GetMethodID(number, "<init>", "()V");
    cl_mem native = handleFromBits<cl_mem>(THIRD_HANDLE);

    jobject object = create(env, native);

    cl_mem_Class = savedClass;
    cl_mem_Constructor = savedConstructor;
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(takePendingException(env).className, "java.lang.InstantiationException");
}

// Handle arrays of cl_command_queue and cl_event.
template <typename Handle>
class HandleArray : public testing::Test
{
protected:
    JNIEnv* env = testEnv();
    LocalFrame frame{env};
};
using ArrayHandles = testing::Types<cl_command_queue, cl_event>;
TYPED_TEST_SUITE(HandleArray, ArrayHandles);

TYPED_TEST(HandleArray, BuildsOneEntryPerElementAndWritesEveryEntryBack)
{
    JNIEnv* env = this->env;
    // The middle element is a non-null object holding pointer 0, which reads as a null handle, not
    // as a null element.
    jobjectArray array = newHandleArray<TypeParam>(env, {FIRST_HANDLE, 0, THIRD_HANDLE});
    TypeParam* handles = nullptr;

    ASSERT_TRUE(initNative(env, array, handles, true));
    ASSERT_NE(handles, nullptr);
    EXPECT_EQ(handleBits(handles[0]), FIRST_HANDLE);
    EXPECT_EQ(handles[1], nullptr);
    EXPECT_EQ(handleBits(handles[2]), THIRD_HANDLE);

    handles[0] = nullptr;
    handles[1] = handleFromBits<TypeParam>(SECOND_HANDLE);
    // Write-back stores every entry, the null in slot 0 included, unlike the single-handle
    // write-back that skips a null handle; the result is {0, SECOND_HANDLE, THIRD_HANDLE}.
    EXPECT_TRUE(releaseNative(env, handles, array, true));

    EXPECT_EQ(handles, nullptr);
    EXPECT_EQ(nativePointersOf(env, array), (std::vector<jlong>{0, SECOND_HANDLE, THIRD_HANDLE}));
    expectNoPendingException(env, "handle array");
}

TYPED_TEST(HandleArray, EmptyArrayGivesAnEmptyNativeArray)
{
    JNIEnv* env = this->env;
    jobjectArray array = newHandleArray<TypeParam>(env, {});
    TypeParam* handles = nullptr;

    ASSERT_TRUE(initNative(env, array, handles, true));
    // Even zero elements give a non-null native array that release must free.
    EXPECT_NE(handles, nullptr);
    EXPECT_TRUE(releaseNative(env, handles, array, true));
    EXPECT_EQ(handles, nullptr);
    expectNoPendingException(env, "handle array");
}

TYPED_TEST(HandleArray, FillClearReadsNoElementAndLeavesTheEntriesNull)
{
    JNIEnv* env = this->env;
    // A null element would fail a read, so its absence of failure shows that nothing was read.
    jobjectArray array = newHandleArray<TypeParam>(env, {FIRST_HANDLE, std::nullopt});
    TypeParam* handles = nullptr;

    // Without fill the entries are allocated but all left null.
    ASSERT_TRUE(initNative(env, array, handles, false));
    ASSERT_NE(handles, nullptr);
    EXPECT_EQ(handles[0], nullptr);
    EXPECT_EQ(handles[1], nullptr);
    EXPECT_TRUE(releaseNative(env, handles, array, false));
    EXPECT_EQ(handles, nullptr);
    expectNoPendingException(env, "handle array");
}

TYPED_TEST(HandleArray, WriteBackClearWritesNothingAndFrees)
{
    JNIEnv* env = this->env;
    jobjectArray array = newHandleArray<TypeParam>(env, {FIRST_HANDLE, SECOND_HANDLE});
    TypeParam* handles = nullptr;
    ASSERT_TRUE(initNative(env, array, handles, true));
    handles[0] = handleFromBits<TypeParam>(THIRD_HANDLE);

    // Without write-back the Java array keeps its pointers and loses the THIRD_HANDLE change, but
    // the native array is still freed and nulled.
    EXPECT_TRUE(releaseNative(env, handles, array, false));

    EXPECT_EQ(handles, nullptr);
    EXPECT_EQ(nativePointersOf(env, array), (std::vector<jlong>{FIRST_HANDLE, SECOND_HANDLE}));
    expectNoPendingException(env, "handle array");
}

TYPED_TEST(HandleArray, NullJavaArrayGivesANullNativeArray)
{
    JNIEnv* env = this->env;
    jobjectArray array = nullptr;
    // Preset so that the null assignment for a null Java array is visible.
    TypeParam* handles = handleFromBits<TypeParam*>(UNTOUCHED);

    EXPECT_TRUE(initNative(env, array, handles, true));
    EXPECT_EQ(handles, nullptr);
    for (const bool writeBack : {true, false})
    {
        // A null native array with a null Java array succeeds under either flag, unlike a held
        // array written to a null Java array.
        EXPECT_TRUE(releaseNative(env, handles, array, writeBack)) << "nothing held, nothing to write";
    }
    expectNoPendingException(env, "handle array");
}

TYPED_TEST(HandleArray, NullElementFailsTheBuildAndFreesTheArray)
{
    JNIEnv* env = this->env;
    // A null element at the start and at the end; either fails the build.
    for (const std::vector<std::optional<jlong>>& elements :
         {std::vector<std::optional<jlong>>{std::nullopt, FIRST_HANDLE}, {FIRST_HANDLE, SECOND_HANDLE, std::nullopt}})
    {
        jobjectArray array = newHandleArray<TypeParam>(env, elements);
        TypeParam* handles = nullptr;

        EXPECT_FALSE(initNative(env, array, handles, true));

        // The partly built native array is freed and the pointer nulled.
        EXPECT_EQ(handles, nullptr);
        expectException(env, "java.lang.NullPointerException", "Array contains 'null' elements");
    }
}

TYPED_TEST(HandleArray, NullElementStopsTheWriteBackAfterTheEarlierElements)
{
    JNIEnv* env = this->env;
    jobjectArray array = newHandleArray<TypeParam>(env, {FIRST_HANDLE, SECOND_HANDLE, THIRD_HANDLE});
    TypeParam* handles = nullptr;
    ASSERT_TRUE(initNative(env, array, handles, true));
    handles[0] = handleFromBits<TypeParam>(UNTOUCHED);
    // Slot 1 is nulled only after the build, so it is the write-back that meets it.
    env->SetObjectArrayElement(array, 1, nullptr);

    EXPECT_FALSE(releaseNative(env, handles, array, true));

    EXPECT_EQ(handles, nullptr);
    expectException(env, "java.lang.NullPointerException", "Array contains 'null' elements");
    // Slot 0 took the UNTOUCHED value written before the null element; slot 1 is still null.
    EXPECT_EQ(nativePointersOf(env, array), (std::vector<jlong>{UNTOUCHED, -1, THIRD_HANDLE}));
}

TYPED_TEST(HandleArray, WriteBackIntoANullJavaArrayFailsWhateverTheFlag)
{
    JNIEnv* env = this->env;
    jobjectArray array = newHandleArray<TypeParam>(env, {FIRST_HANDLE});
    for (const bool writeBack : {true, false})
    {
        TypeParam* handles = nullptr;
        // Built afresh each round, since the failed release frees and nulls the array.
        ASSERT_TRUE(initNative(env, array, handles, true));
        jobjectArray noArray = nullptr;

        EXPECT_FALSE(releaseNative(env, handles, noArray, writeBack));

        EXPECT_EQ(handles, nullptr);
        expectException(env, "java.lang.NullPointerException", "Trying to write to 'null' array");
    }
}

TYPED_TEST(HandleArray, FailedAllocationThrowsOutOfMemory)
{
    JNIEnv* env = this->env;
    jobjectArray array = newHandleArray<TypeParam>(env, {FIRST_HANDLE});
    // Preset so that a failed allocation visibly leaves the pointer null.
    TypeParam* handles = handleFromBits<TypeParam*>(UNTOUCHED);
    expectOutOfMemory(env, "Out of memory during array creation", [&] { return initNative(env, array, handles, true); });
    EXPECT_EQ(handles, nullptr);
}

// Every element fetched is a local reference of its own.
TYPED_TEST(HandleArray, LongArraysFitInASmallLocalFrame)
{
    JNIEnv* env = this->env;
    // 200 elements in a 16-slot frame; changing entry 199 shows that write-back reaches the last
    // element.
    jobjectArray array = newHandleArray<TypeParam>(env, std::vector<std::optional<jlong>>(200, FIRST_HANDLE));
    TypeParam* handles = nullptr;

    expectFitsInASmallLocalFrame(env, [&] {
        ASSERT_TRUE(initNative(env, array, handles, true));
        handles[199] = handleFromBits<TypeParam>(SECOND_HANDLE);
        ASSERT_TRUE(releaseNative(env, handles, array, true));
    });

    EXPECT_EQ(nativePointersOf(env, array).back(), SECOND_HANDLE);
}

// The one-slot holders of the routine calls: a queue or event object selects a holder, not an array.
template <typename Handle>
class HandleHolder : public testing::Test
{
};
TYPED_TEST_SUITE(HandleHolder, ArrayHandles);

TYPED_TEST(HandleHolder, FailedAllocationThrowsOutOfMemoryAndHoldsNothing)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    jobject object = newHandle<TypeParam>(env, FIRST_HANDLE);
    TypeParam* holder = nullptr;

    // A single queue or event object takes the holder path, which reports its own out-of-memory
    // message.
    expectOutOfMemory(env, "Out of memory during holder creation", [&] { return initNative(env, object, holder, true); });

    EXPECT_EQ(holder, nullptr);
    // The Java object's pointer is unchanged after the failure.
    EXPECT_EQ(nativePointerOf(env, object), FIRST_HANDLE);
}
