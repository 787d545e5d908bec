#include "ConversionsCL.h"

#include "JNIUtils.h"

bool holderAllocationFailed(JNIEnv* env)
{
    ThrowByName(env, "java/lang/OutOfMemoryError", "Out of memory during holder creation");
    return false;
}

bool complexScalarArrayTooShort(JNIEnv* env)
{
    ThrowByName(env, "java/lang/ArrayIndexOutOfBoundsException", "Array length must be at least 2");
    return false;
}
