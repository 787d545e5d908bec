# OpenCL for the Windows cross build: Debian's headers, and an import library for OpenCL.dll (the
# ICD loader) made by dlltool from the OpenCL functions that the library calls. Sets
# OpenCL_C_FUNCTIONS to them.
include(${CMAKE_CURRENT_LIST_DIR}/StandInHeaders.cmake)
quarvelin_stage_host_header(/usr/include/CL)
set(OpenCL_INCLUDE_DIRS ${QUARVELIN_STAND_IN_INCLUDE_DIR})

set(OpenCL_C_FUNCTIONS clGetCommandQueueInfo clGetDeviceInfo clGetMemObjectInfo)
quarvelin_import_library(OpenCL.dll "${OpenCL_C_FUNCTIONS}" OpenCL_LIBRARIES)

if(NOT TARGET OpenCL::OpenCL)
    add_library(OpenCL::OpenCL SHARED IMPORTED)
    set_target_properties(OpenCL::OpenCL PROPERTIES
        IMPORTED_IMPLIB ${OpenCL_LIBRARIES}
        INTERFACE_INCLUDE_DIRECTORIES ${OpenCL_INCLUDE_DIRS})
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(OpenCL REQUIRED_VARS OpenCL_INCLUDE_DIRS OpenCL_LIBRARIES)
