/*
 * Points the thread's JNIEnv at a copy of its function table in which NewGlobalRef asks the
 * selector for each call. Selected calls throw OutOfMemoryError and return null, and the others go
 * to the saved original table. The destructor restores the original table pointer. A thread_local
 * pointer to the one live instance lets the static replacement function find its state.
 */
#include "GlobalReferenceFailure.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace
{
thread_local GlobalReferenceFailure* active = nullptr;
}

GlobalReferenceFailure::GlobalReferenceFailure(JNIEnv* env, Selector fails)
    : env_(env), fails_(std::move(fails)), original_(env->functions), table_(*env->functions)
{
    // A second live instance on the thread aborts the process instead of stacking a second table.
    if (active != nullptr)
    {
        std::fprintf(stderr, "GlobalReferenceFailure: one at a time\n");
        std::abort();
    }
    table_.NewGlobalRef = &GlobalReferenceFailure::newGlobalRef;
    active = this;
    env_->functions = &table_;
}

// No JNI call here: the code under test may hold a critical access when the object goes.
GlobalReferenceFailure::~GlobalReferenceFailure()
{
    env_->functions = original_;
    active = nullptr;
}

jobject JNICALL GlobalReferenceFailure::newGlobalRef(JNIEnv* env, jobject object)
{
    GlobalReferenceFailure& failure = *active;
    // calls_ counts every call, forwarded ones included, numbered from 0.
    if (!failure.fails_(failure.calls_++, object))
    {
        return failure.original_->NewGlobalRef(env, object);
    }
    failure.failed_ = true;
    // If FindClass fails, whatever it left pending stays, and only null is returned.
    jclass outOfMemoryError = env->FindClass("java/lang/OutOfMemoryError");
    if (outOfMemoryError != nullptr)
    {
        env->ThrowNew(outOfMemoryError, message);
        env->DeleteLocalRef(outOfMemoryError);
    }
    return nullptr;
}
