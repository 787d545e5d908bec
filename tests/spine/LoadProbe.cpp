// Loads the library as a Java program does, by touching the CLBlast class, in a virtual machine of
// its own under -Xcheck:jni: load_probe <class path> [<class>]. With a class named, the library's
// global reference to that class fails as HotSpot's out-of-memory path fails it.
// Exit code 0 when the library loaded, 3 when the load was refused; the library's log and the
// reports of -Xcheck:jni stay on standard output, the refusal goes to standard error.

#include "GlobalReferenceFailure.h"

#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace
{
// The virtual machine is left running: ending it would only add its own output and leaks.
[[noreturn]] void exitWith(int code)
{
    std::fflush(stdout);
    std::_Exit(code);
}
}

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
    {
        std::fprintf(stderr, "usage: %s <class path> [<class whose global reference fails>]\n", argv[0]);
        return 2;
    }
    std::string classPath = std::string("-Djava.class.path=") + argv[1];
    std::string libraryPath = "-Djava.library.path=" QUARVELIN_LIBRARY_DIR;
    JavaVMOption options[] = {
        {classPath.data(), nullptr},
        {libraryPath.data(), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
    };
    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_10;
    arguments.nOptions = sizeof options / sizeof options[0];
    arguments.options = options;
    JavaVM* jvm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&jvm, reinterpret_cast<void**>(&env), &arguments) != JNI_OK)
    {
        std::fprintf(stderr, "could not create the Java virtual machine\n");
        exitWith(2);
    }

    std::optional<GlobalReferenceFailure> failure;
    if (argc == 3)
    {
        // Global: the library's calls come in a native frame of their own, where a local reference
        // of this one is not valid.
        jclass local = env->FindClass(argv[2]);
        if (local == nullptr)
        {
            env->ExceptionDescribe();
            exitWith(2);
        }
        jobject failing = env->NewGlobalRef(local);
        failure.emplace(env, [env, failing](std::size_t, jobject object) { return env->IsSameObject(object, failing); });
    }
    jclass clblast = env->FindClass("org/zelk/blast/CLBlast");
    failure.reset();
    if (clblast == nullptr)
    {
        env->ExceptionDescribe();
        exitWith(3);
    }
    exitWith(0);
}
