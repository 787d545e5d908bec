/*
 * Includes the platform's OpenCL C header, targeting OpenCL 1.2 unless a build already set a
 * version.
 */
#ifndef QUARVELIN_OPENCL_H
#define QUARVELIN_OPENCL_H

#ifndef CL_TARGET_OPENCL_VERSION
#define CL_TARGET_OPENCL_VERSION 120
#endif

#if defined(__APPLE__)
#include <OpenCL/opencl.h>
#else
#include <CL/cl.h>
#endif

#endif
