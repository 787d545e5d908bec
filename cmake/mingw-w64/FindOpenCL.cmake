# OpenCL for the Windows cross build: Debian's headers, and an import library for OpenCL.dll (the
# ICD loader) made by dlltool from the OpenCL functions that the library calls. Sets
# OpenCL_C_FUNCTIONS to them.
include(${CMAKE_CURRENT_LIST_DIR}/StandInHeaders.cmake)
quarvelin_stage_host_header(/usr/include/CL)
set(OpenCL_INCLUDE_DIRS ${QUARVELIN_STAND_IN_INCLUDE_DIR})

set(OpenCL_C_FUNCTIONS clGetCommandQueueInfo clGetDeviceInfo clGetMemObjectInfo)
set(_opencl_stand_in_lib_dir ${CMAKE_BINARY_DIR}/mingw-w64-stand-ins/lib)
set(_opencl_definition_file ${_opencl_stand_in_lib_dir}/OpenCL.def)
list(JOIN OpenCL_C_FUNCTIONS "\n    " _opencl_exports)
file(MAKE_DIRECTORY ${_opencl_stand_in_lib_dir})
file(CONFIGURE OUTPUT ${_opencl_definition_file} CONTENT "LIBRARY OpenCL.dll\nEXPORTS\n    ${_opencl_exports}\n")
set(OpenCL_LIBRARIES ${_opencl_stand_in_lib_dir}/libOpenCL.dll.a)
execute_process(
    COMMAND ${CMAKE_DLLTOOL} --input-def ${_opencl_definition_file} --dllname OpenCL.dll --output-lib ${OpenCL_LIBRARIES}
    RESULT_VARIABLE _opencl_dlltool_failed)
if(_opencl_dlltool_failed)
    message(FATAL_ERROR "dlltool could not make the import library for OpenCL.dll")
endif()

if(NOT TARGET OpenCL::OpenCL)
    add_library(OpenCL::OpenCL SHARED IMPORTED)
    set_target_properties(OpenCL::OpenCL PROPERTIES
        IMPORTED_IMPLIB ${OpenCL_LIBRARIES}
        INTERFACE_INCLUDE_DIRECTORIES ${OpenCL_INCLUDE_DIRS})
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(OpenCL REQUIRED_VARS OpenCL_INCLUDE_DIRS OpenCL_LIBRARIES)
