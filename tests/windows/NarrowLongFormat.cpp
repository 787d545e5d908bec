// Must not compile for Windows, where long is 32 bits wide: "%ld" would print a 64-bit size cut short.
#include <jni.h>

#include "Logger.h"

void logSize(jlong size)
{
    Logger::log(LOG_TRACE, "size=%ld\n", size);
}
