// Loads the DLL by name as the JVM on Windows does, with clblast.dll resolved by the loader, and makes
// one routine call through its export with the few JNI functions that the call reaches: the log line
// must show sizes beyond 32 bits in full, and CLBlast's status and the event must come back.

#include <windows.h>

#include "org_zelk_blast_CLBlast.h"

#include <cstdio>
#include <limits>
#include <string>

namespace
{
// A Java handle object as the routine road sees it: only its nativePointer field is read or written.
struct HandleObject
{
    jlong nativePointer;
};

HandleObject* handleObject(jobject object)
{
    return reinterpret_cast<HandleObject*>(object);
}

jlong JNICALL getLongField(JNIEnv*, jobject object, jfieldID)
{
    return handleObject(object)->nativePointer;
}

void JNICALL setLongField(JNIEnv*, jobject object, jfieldID, jlong value)
{
    handleObject(object)->nativePointer = value;
}

jobject reference(HandleObject& object)
{
    return reinterpret_cast<jobject>(&object);
}

std::string pointerText(const void* pointer)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", pointer);
    return text;
}

template <typename Function>
Function exported(HMODULE library, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// Runs the call with standard output going to a file, and returns what it wrote there.
template <typename Call>
std::string capturedOutput(Call call)
{
    std::fflush(stdout);
    if (std::freopen("load_and_log.out", "w+", stdout) == nullptr)
    {
        return "(standard output could not be captured)";
    }
    call();
    std::fflush(stdout);
    std::rewind(stdout);
    std::string written;
    for (int character = std::fgetc(stdout); character != EOF; character = std::fgetc(stdout))
    {
        written.push_back(static_cast<char>(character));
    }
    return written;
}
}

int main()
{
    HMODULE library = LoadLibraryA(QUARVELIN_LIBRARY_FILE_NAME);
    if (library == nullptr)
    {
        std::fprintf(stderr, "%s did not load: error %lu\n", QUARVELIN_LIBRARY_FILE_NAME, GetLastError());
        return 1;
    }
    const auto setLogLevel = exported<decltype(&Java_org_zelk_blast_CLBlast_setLogLevelNative)>(
        library, "Java_org_zelk_blast_CLBlast_setLogLevelNative");
    const auto sgemm = exported<decltype(&Java_org_zelk_blast_CLBlast_CLBlastSgemmNative)>(
        library, "Java_org_zelk_blast_CLBlast_CLBlastSgemmNative");
    if (setLogLevel == nullptr || sgemm == nullptr)
    {
        std::fprintf(stderr, "the JNI entry points are not exported by their undecorated names\n");
        return 1;
    }

    JNINativeInterface_ functions{};
    functions.GetLongField = getLongField;
    functions.SetLongField = setLongField;
    JNIEnv env{&functions};

    HandleObject a{0x1000};
    HandleObject b{0x2000};
    HandleObject c{0x3000};
    HandleObject queue{0x4000};
    HandleObject event{0x5eed};
    const jlong largest = std::numeric_limits<jlong>::max();
    const jlong smallest = std::numeric_limits<jlong>::min();
    jint status = 0;
    const std::string log = capturedOutput([&] {
        setLogLevel(&env, nullptr, 5);
        status = sgemm(&env, nullptr, 101, 111, 112, 5000000000, -7, 4294967297, 1.5f, reference(a), largest,
                       smallest, reference(b), 0, 1, 0.25f, reference(c), 2, 3, reference(queue), reference(event));
    });

    const std::string expected = "Executing CLBlastSgemm(layout=101, a_transpose=111, b_transpose=112, "
        "m=5000000000, n=-7, k=4294967297, alpha=1.500000, a_buffer=" + pointerText(&a)
        + ", a_offset=9223372036854775807, a_ld=-9223372036854775808, b_buffer=" + pointerText(&b)
        + ", b_offset=0, b_ld=1, beta=0.250000, c_buffer=" + pointerText(&c) + ", c_offset=2, c_ld=3, queue="
        + pointerText(&queue) + ", event=" + pointerText(&event) + ")\n";
    int failures = 0;
    if (log != expected)
    {
        std::fprintf(stderr, "log line\n  was      %s  expected %s", log.c_str(), expected.c_str());
        ++failures;
    }
    if (status != -1024)
    {
        std::fprintf(stderr, "status %d, not CLBlast's -1024\n", static_cast<int>(status));
        ++failures;
    }
    if (event.nativePointer != 0)
    {
        std::fprintf(stderr, "the event holds %lld, not the 0 that CLBlast left\n", event.nativePointer);
        ++failures;
    }
    if (failures == 0)
    {
        std::fprintf(stderr, "%s loaded with clblast.dll; logged %s", QUARVELIN_LIBRARY_FILE_NAME, log.c_str());
    }
    return failures == 0 ? 0 : 1;
}
