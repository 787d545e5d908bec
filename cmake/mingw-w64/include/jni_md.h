/* The platform part of jni.h for Windows x86-64, for cross-building with MinGW-w64: jint is a 32-bit
 * and jlong a 64-bit signed integer, jbyte a signed char; JNI functions are exported from the DLL
 * and use the platform's calling convention (on x86-64 __stdcall names the one convention there is,
 * and exported names stay undecorated). */
#ifndef QUARVELIN_JNI_MD_H
#define QUARVELIN_JNI_MD_H

#define JNIEXPORT __declspec(dllexport)
#define JNIIMPORT __declspec(dllimport)
#define JNICALL __stdcall

typedef int jint;
typedef long long jlong;
typedef signed char jbyte;

#endif
