// Null references: every checked reference of every entry point, the event that is never checked,
// and the routine table against the Java class it calls through.

#include "AllocationFailure.h"
#include "RoutineArguments.h"
#include "Routines.h"
#include "TestJvm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
// One test case: a routine, and the index of a parameter in both its parameters and its kinds.
struct NullReferenceCase
{
    const Routine* routine;
    size_t parameter;
};

// Builds one case for each parameter of each routine whose kind isCheckedReference accepts, in
// table order.
std::vector<NullReferenceCase> everyCheckedReference()
{
    std::vector<NullReferenceCase> cases;
    for (const Routine& routine : allRoutines())
    {
        for (size_t index = 0; index < routine.kinds.size(); ++index)
        {
            if (isCheckedReference(routine.kinds[index]))
            {
                cases.push_back({&routine, index});
            }
        }
    }
    return cases;
}

// The elements of one complex scalar array, taken before a call, together with that array's
// parameter index.
struct ComplexSnapshot
{
    size_t parameter;
    std::vector<double> elements;
};

// Skips null arguments, since there is no array to read. A nulled complex parameter therefore has
// no snapshot.
std::vector<ComplexSnapshot> complexArrays(JNIEnv* env, const Routine& routine, const std::vector<jvalue>& arguments)
{
    std::vector<ComplexSnapshot> snapshots;
    for (size_t index = 0; index < routine.kinds.size(); ++index)
    {
        if (isComplex(routine.kinds[index]) && arguments[index].l != nullptr)
        {
            snapshots.push_back({index, complexArrayElements(env, routine.kinds[index], arguments[index].l)});
        }
    }
    return snapshots;
}

// Decides whether only the chosen reference is null, or every checked reference after it as well.
enum class LaterReferences
{
    Set,
    AllNull
};

// Nulls the reference at `parameter` (and, if asked, every checked reference after it), calls the
// entry point and checks that only that reference is reported, before anything is logged or called.
void expectReportedAsNull(JNIEnv* env, const Routine& routine, size_t parameter, LaterReferences later,
                          const std::string& expectedMessage)
{
    SCOPED_TRACE(later == LaterReferences::AllNull ? "every later reference null too" : "only this reference null");
    LocalFrame frame(env);
    std::vector<jvalue> arguments = zeroHandleArguments(env, routine);
    // The loop starts at the chosen parameter, so earlier references keep their handles. With
    // AllNull the reported name must still be this first null, not a later one.
    for (size_t index = parameter; index < arguments.size(); ++index)
    {
        if (index == parameter || (later == LaterReferences::AllNull && isCheckedReference(routine.kinds[index])))
        {
            arguments[index].l = nullptr;
        }
    }
    // Taken after the nulling, so only complex arrays still passed to the call are compared
    // afterwards.
    const std::vector<ComplexSnapshot> complexBefore = complexArrays(env, routine, arguments);

    const CapturedCall call = callCaptured(env, routine, arguments);

    EXPECT_EQ(call.status, BINDING_FAILURE);
    EXPECT_EQ(call.thrown.className, "java.lang.NullPointerException");
    EXPECT_EQ(call.thrown.message, expectedMessage);
    // An empty log shows that the null check runs before the line is written, even at the default
    // level that normally writes it.
    EXPECT_EQ(call.log, "");
    // The event is checked only when one is passed. Routines without an event, or an event nulled
    // as the chosen parameter, skip this check.
    if (jobject event = eventOf(routine, arguments))
    {
        EXPECT_EQ(nativePointerOf(env, event), EVENT_SENTINEL) << "CLBlast was called";
    }
    // A failed call must leave each complex scalar array exactly as it was before the call.
    for (const ComplexSnapshot& before : complexBefore)
    {
        EXPECT_EQ(complexArrayElements(env, routine.kinds[before.parameter], arguments[before.parameter].l),
                  before.elements)
            << routine.parameters[before.parameter];
    }
}

// Gives names such as CLBlastSgemm_queue, so each case names both the routine and the parameter.
std::string nullCaseName(const testing::TestParamInfo<NullReferenceCase>& info)
{
    return info.param.routine->name + "_" + info.param.routine->parameters[info.param.parameter];
}

std::string routineName(const testing::TestParamInfo<const Routine*>& info)
{
    return info.param->name;
}
}

class NullReference : public testing::TestWithParam<NullReferenceCase>
{
};

TEST_P(NullReference, OnlyTheFirstNullIsReportedBeforeAnythingIsLoggedOrCalled)
{
    const Routine& routine = *GetParam().routine;
    const size_t parameter = GetParam().parameter;
    // Example: "Parameter 'queue' is null for CLBlastSgemm". The message is built from the table's
    // names, which the SpelledOutNullMessage cases check independently.
    const std::string message = "Parameter '" + routine.parameters[parameter] + "' is null for " + routine.name;
    for (LaterReferences later : {LaterReferences::Set, LaterReferences::AllNull})
    {
        expectReportedAsNull(testEnv(), routine, parameter, later, message);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCheckedReference, NullReference, testing::ValuesIn(everyCheckedReference()),
                         nullCaseName);

// Messages written out in full, so that a wrong name in the routine table cannot hide behind the
// same name on both sides.
struct SpelledOutNullCase
{
    const char* routine;
    const char* parameter;
    const char* message;
};

class SpelledOutNullMessage : public testing::TestWithParam<SpelledOutNullCase>
{
};

TEST_P(SpelledOutNullMessage, NamesTheParameterAndTheFunction)
{
    const Routine& routine = routineNamed(GetParam().routine);
    // ASSERT_NE ends the test here, because the index below would be meaningless without a match.
    const auto found = std::find(routine.parameters.begin(), routine.parameters.end(), GetParam().parameter);
    ASSERT_NE(found, routine.parameters.end()) << GetParam().parameter;
    const auto parameter = static_cast<size_t>(found - routine.parameters.begin());
    for (LaterReferences later : {LaterReferences::Set, LaterReferences::AllNull})
    {
        expectReportedAsNull(testEnv(), routine, parameter, later, GetParam().message);
    }
}

// The message is built without allocating, so that no C++ exception can leave the entry point.
TEST_P(SpelledOutNullMessage, IsTheSameWhenNoMemoryCanBeAllocated)
{
    JNIEnv* env = testEnv();
    LocalFrame frame(env);
    const Routine& routine = routineNamed(GetParam().routine);
    const auto found = std::find(routine.parameters.begin(), routine.parameters.end(), GetParam().parameter);
    ASSERT_NE(found, routine.parameters.end()) << GetParam().parameter;
    std::vector<jvalue> arguments = zeroHandleArguments(env, routine);
    // Only the named reference is nulled. Every other argument keeps its zero handle.
    arguments[static_cast<size_t>(found - routine.parameters.begin())].l = nullptr;

    jint status = 0;
    {
        // Allocations fail only inside this scope, so the exported call runs under the failure but
        // the checks afterwards do not.
        AllocationFailure everyAllocation(0, true);
        status = routine.callExported(env, clblastClass(), arguments);
    }
    // Taken outside the failure scope, so only the entry point itself runs without memory.
    const PendingException thrown = takePendingException(env);

    EXPECT_EQ(status, BINDING_FAILURE);
    EXPECT_EQ(thrown.className, "java.lang.NullPointerException");
    EXPECT_EQ(thrown.message, GetParam().message);
}

// The names here have prefixes or digits (sd1_, imax_, ap_) where the table and the entry point
// could drift apart unnoticed.
INSTANTIATE_TEST_SUITE_P(
    TrickyNames, SpelledOutNullMessage,
    testing::Values(SpelledOutNullCase{"CLBlastDrotmg", "sd1_buffer", "Parameter 'sd1_buffer' is null for CLBlastDrotmg"},
                    SpelledOutNullCase{"CLBlastDrotg", "sa_buffer", "Parameter 'sa_buffer' is null for CLBlastDrotg"},
                    SpelledOutNullCase{"CLBlastDrotm", "sparam_buffer", "Parameter 'sparam_buffer' is null for CLBlastDrotm"},
                    SpelledOutNullCase{"CLBlastiSmin", "imin_buffer", "Parameter 'imin_buffer' is null for CLBlastiSmin"},
                    SpelledOutNullCase{"CLBlastiSmax", "imax_buffer", "Parameter 'imax_buffer' is null for CLBlastiSmax"},
                    SpelledOutNullCase{"CLBlastiZamax", "imax_buffer", "Parameter 'imax_buffer' is null for CLBlastiZamax"},
                    SpelledOutNullCase{"CLBlastCher2k", "alpha", "Parameter 'alpha' is null for CLBlastCher2k"},
                    SpelledOutNullCase{"CLBlastZhemv", "beta", "Parameter 'beta' is null for CLBlastZhemv"},
                    SpelledOutNullCase{"CLBlastStpmv", "ap_buffer", "Parameter 'ap_buffer' is null for CLBlastStpmv"},
                    SpelledOutNullCase{"CLBlastSgemm", "queue", "Parameter 'queue' is null for CLBlastSgemm"},
                    SpelledOutNullCase{"CLBlastFillCache", "device", "Parameter 'device' is null for CLBlastFillCache"}),
    [](const testing::TestParamInfo<SpelledOutNullCase>& info) {
        return std::string(info.param.routine) + "_" + info.param.parameter;
    });

class NullEvent : public testing::TestWithParam<const Routine*>
{
};

TEST_P(NullEvent, IsPassedOnToCLBlast)
{
    JNIEnv* env = testEnv();
    const Routine& routine = *GetParam();
    LocalFrame frame(env);
    // The event must be the last parameter, so that nulling back() nulls the event and not some
    // other reference.
    ASSERT_EQ(routine.kinds.back(), ParameterKind::Event);
    std::vector<jvalue> arguments = zeroHandleArguments(env, routine);
    arguments.back().l = nullptr;

    // Called without capturing the log, since only the status and the pending exception matter
    // here.
    const jint status = routine.callExported(env, clblastClass(), arguments);

    expectNoPendingException(env, routine.name.c_str());
    EXPECT_NE(status, BINDING_FAILURE);
    // Matching the direct call shows that the null event was passed on to CLBlast instead of being
    // rejected.
    EXPECT_EQ(status, callDirectlyWithSameHandles(env, routine, arguments));
}

INSTANTIATE_TEST_SUITE_P(EveryRoutineWithEvent, NullEvent, testing::ValuesIn(routinesWithEvent()), routineName);

namespace
{
// The names of the native methods that the Java class declares, found through reflection.
std::set<std::string> declaredNativeMethods(JNIEnv* env)
{
    // This value is the NATIVE flag of java.lang.reflect.Modifier.
    constexpr jint nativeModifier = 0x100;
    // The frame releases the local references created here. The names are copied into std::string
    // before it ends.
    LocalFrame frame(env);
    jclass classClass = env->FindClass("java/lang/Class");
    jclass methodClass = env->FindClass("java/lang/reflect/Method");
    jmethodID getDeclaredMethods = env->GetMethodID(classClass, "getDeclaredMethods", "()[Ljava/lang/reflect/Method;");
    jmethodID getName = env->GetMethodID(methodClass, "getName", "()Ljava/lang/String;");
    jmethodID getModifiers = env->GetMethodID(methodClass, "getModifiers", "()I");
    auto methods = static_cast<jobjectArray>(env->CallObjectMethod(clblastClass(), getDeclaredMethods));
    expectNoPendingException(env, "getDeclaredMethods");

    std::set<std::string> names;
    // Each method and name reference is deleted inside the loop, so the number of live local
    // references stays bounded however many methods the class declares.
    for (jsize index = 0; index < env->GetArrayLength(methods); ++index)
    {
        jobject method = env->GetObjectArrayElement(methods, index);
        const jint modifiers = env->CallIntMethod(method, getModifiers);
        expectNoPendingException(env, "getModifiers");
        if ((modifiers & nativeModifier) != 0)
        {
            auto name = static_cast<jstring>(env->CallObjectMethod(method, getName));
            expectNoPendingException(env, "getName");
            const char* chars = env->GetStringUTFChars(name, nullptr);
            // The modified UTF-8 characters are copied into the set before they are released.
            names.insert(chars);
            env->ReleaseStringUTFChars(name, chars);
            env->DeleteLocalRef(name);
        }
        env->DeleteLocalRef(method);
    }
    return names;
}

bool hasStaticMethod(JNIEnv* env, const std::string& name, const std::string& signature)
{
    // GetStaticMethodID returns null and leaves a NoSuchMethodError pending when the method is
    // missing. That exception is cleared on the next line so that later JNI calls stay valid.
    const bool found = env->GetStaticMethodID(clblastClass(), name.c_str(), signature.c_str()) != nullptr;
    takePendingException(env);  // NoSuchMethodError when not found
    return found;
}
}

TEST(RoutineTable, CoversEveryNativeMethodOfTheJavaClassWithItsSignature)
{
    JNIEnv* env = testEnv();
    // The set starts with setLogLevelNative because that native method has no routine entry. With
    // it included, comparing the two sets catches both missing and extra natives.
    std::set<std::string> fromTable = {"setLogLevelNative"};
    for (const Routine& routine : allRoutines())
    {
        fromTable.insert(routine.javaName());
        // Checks that the name and the signature exist together, which a comparison of names alone
        // would not catch.
        EXPECT_TRUE(hasStaticMethod(env, routine.javaName(), routine.javaSignature()))
            << routine.javaName() << routine.javaSignature();
    }
    EXPECT_EQ(declaredNativeMethods(env), fromTable);
}

// The Java types of the scalars that differ from their routine's siblings, written out.
TEST(RoutineTable, RealAndComplexScalarsHaveTheirJavaTypes)
{
    struct SignatureCase
    {
        const char* routine;
        const char* signature;
    };
    const SignatureCase cases[] = {
        {"CLBlastCher",
         "(IIJFLorg/zelk/cl_mem;JJLorg/zelk/cl_mem;JJLorg/zelk/cl_command_queue;Lorg/zelk/cl_event;)I"},
        {"CLBlastZhpr", "(IIJDLorg/zelk/cl_mem;JJLorg/zelk/cl_mem;JLorg/zelk/cl_command_queue;Lorg/zelk/cl_event;)I"},
        {"CLBlastCherk",
         "(IIIJJFLorg/zelk/cl_mem;JJFLorg/zelk/cl_mem;JJLorg/zelk/cl_command_queue;Lorg/zelk/cl_event;)I"},
        {"CLBlastCher2k",
         "(IIIJJ[FLorg/zelk/cl_mem;JJLorg/zelk/cl_mem;JJFLorg/zelk/cl_mem;JJLorg/zelk/cl_command_queue;Lorg/zelk/cl_event;)I"},
        {"CLBlastZher2k",
         "(IIIJJ[DLorg/zelk/cl_mem;JJLorg/zelk/cl_mem;JJDLorg/zelk/cl_mem;JJLorg/zelk/cl_command_queue;Lorg/zelk/cl_event;)I"},
        {"CLBlastDrot", "(JLorg/zelk/cl_mem;JJLorg/zelk/cl_mem;JJDDLorg/zelk/cl_command_queue;Lorg/zelk/cl_event;)I"},
        {"CLBlastClearCache", "()I"},
        {"CLBlastFillCache", "(Lorg/zelk/cl_device_id;)I"},
    };
    JNIEnv* env = testEnv();
    for (const SignatureCase& expected : cases)
    {
        const Routine& routine = routineNamed(expected.routine);
        // The table's signature must equal the written-out text, and the Java class must declare a
        // static method with exactly that signature.
        EXPECT_EQ(routine.javaSignature(), expected.signature) << expected.routine;
        EXPECT_TRUE(hasStaticMethod(env, routine.javaName(), expected.signature)) << expected.routine;
    }
}
