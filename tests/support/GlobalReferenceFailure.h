#ifndef QUARVELIN_TEST_GLOBAL_REFERENCE_FAILURE_H
#define QUARVELIN_TEST_GLOBAL_REFERENCE_FAILURE_H

#include <jni.h>

#include <cstddef>
#include <functional>

// While it lives, NewGlobalRef on the given thread gives null with an OutOfMemoryError pending, as
// HotSpot's out-of-memory path does, for each call that `fails` selects (by its number on this
// thread from 0, and its object); the other calls go through. The thread's JNIEnv keeps its address,
// by which the virtual machine knows the thread, and gets a copy of its function table with the one
// entry replaced, so -Xcheck:jni goes on checking every call.
class GlobalReferenceFailure
{
public:
    using Selector = std::function<bool(std::size_t call, jobject object)>;

    GlobalReferenceFailure(JNIEnv* env, Selector fails);
    ~GlobalReferenceFailure();
    GlobalReferenceFailure(const GlobalReferenceFailure&) = delete;
    GlobalReferenceFailure& operator=(const GlobalReferenceFailure&) = delete;

    bool failed() const { return failed_; }

    static constexpr const char* message = "No room for a global reference";

private:
    static jobject JNICALL newGlobalRef(JNIEnv* env, jobject object);

    JNIEnv* env_;
    Selector fails_;
    const JNINativeInterface_* original_;
    JNINativeInterface_ table_;
    std::size_t calls_ = 0;
    bool failed_ = false;
};

#endif
