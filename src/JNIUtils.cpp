#include "JNIUtils.h"

#include "Logger.h"

jmethodID Object_getClass = nullptr;
jmethodID Class_getComponentType = nullptr;
jmethodID Class_newInstance = nullptr;
jmethodID String_getBytes = nullptr;
jmethodID Buffer_isDirect = nullptr;
jmethodID Buffer_hasArray = nullptr;
jmethodID Buffer_array = nullptr;

bool init(JNIEnv* env, jclass& cls, const char* name)
{
    cls = env->FindClass(name);
    if (cls == nullptr)
    {
        Logger::log(LOG_ERROR, "Failed to access class '%s'\n", name);
        return false;
    }
    return true;
}

bool init(JNIEnv* env, jclass cls, jfieldID& field, const char* name, const char* signature)
{
    field = env->GetFieldID(cls, name, signature);
    if (field == nullptr)
    {
        Logger::log(LOG_ERROR, "Failed to access field '%s'\n", name);
        return false;
    }
    return true;
}

bool init(JNIEnv* env, jclass cls, jmethodID& method, const char* name, const char* signature)
{
    method = env->GetMethodID(cls, name, signature);
    if (method == nullptr)
    {
        Logger::log(LOG_ERROR, "Failed to access method '%s'\n", name);
        return false;
    }
    return true;
}

bool init(JNIEnv* env, const char* className, jclass& globalCls, jmethodID& constructor)
{
    jclass cls = nullptr;
    if (!init(env, cls, className) || !init(env, cls, constructor, "<init>", "()V"))
    {
        return false;
    }
    globalCls = static_cast<jclass>(env->NewGlobalRef(cls));
    if (globalCls == nullptr)
    {
        Logger::log(LOG_ERROR, "Failed to create reference to class %s\n", className);
        return false;
    }
    return true;
}

jint initJNIUtils(JNIEnv* env)
{
    jclass objectClass = nullptr;
    jclass classClass = nullptr;
    jclass stringClass = nullptr;
    jclass bufferClass = nullptr;
    const bool found = init(env, objectClass, "java/lang/Object")
        && init(env, objectClass, Object_getClass, "getClass", "()Ljava/lang/Class;")
        && init(env, classClass, "java/lang/Class")
        && init(env, classClass, Class_getComponentType, "getComponentType", "()Ljava/lang/Class;")
        && init(env, classClass, Class_newInstance, "newInstance", "()Ljava/lang/Object;")
        && init(env, stringClass, "java/lang/String")
        && init(env, stringClass, String_getBytes, "getBytes", "()[B")
        && init(env, bufferClass, "java/nio/Buffer")
        && init(env, bufferClass, Buffer_isDirect, "isDirect", "()Z")
        && init(env, bufferClass, Buffer_hasArray, "hasArray", "()Z")
        && init(env, bufferClass, Buffer_array, "array", "()Ljava/lang/Object;");
    return found ? JNI_VERSION_1_4 : -1;
}

void ThrowByName(JNIEnv* env, const char* name, const char* message)
{
    if (env->ExceptionCheck())
    {
        return;
    }
    jclass exceptionClass = env->FindClass(name);
    if (exceptionClass == nullptr)
    {
        return;
    }
    env->ThrowNew(exceptionClass, message);
    env->DeleteLocalRef(exceptionClass);
}
