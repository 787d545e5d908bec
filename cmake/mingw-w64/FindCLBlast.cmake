# CLBlast for the Windows cross build: Debian's clblast_c.h, and an import library for clblast.dll
# made by dlltool from the C functions that the header declares. Sets CLBlast_C_FUNCTIONS to them.
include(${CMAKE_CURRENT_LIST_DIR}/StandInHeaders.cmake)
quarvelin_stage_host_header(/usr/include/clblast_c.h)

file(STRINGS ${QUARVELIN_STAND_IN_INCLUDE_DIR}/clblast_c.h _clblast_declarations REGEX "PUBLIC_API CLBlast[A-Za-z0-9]+\\(")
set(CLBlast_C_FUNCTIONS "")
foreach(_clblast_declaration IN LISTS _clblast_declarations)
    string(REGEX MATCH "PUBLIC_API (CLBlast[A-Za-z0-9]+)\\(" _clblast_matched "${_clblast_declaration}")
    list(APPEND CLBlast_C_FUNCTIONS ${CMAKE_MATCH_1})
endforeach()

set(_clblast_stand_in_lib_dir ${CMAKE_BINARY_DIR}/mingw-w64-stand-ins/lib)
set(_clblast_definition_file ${_clblast_stand_in_lib_dir}/clblast.def)
list(JOIN CLBlast_C_FUNCTIONS "\n    " _clblast_exports)
file(MAKE_DIRECTORY ${_clblast_stand_in_lib_dir})
file(CONFIGURE OUTPUT ${_clblast_definition_file} CONTENT "LIBRARY clblast.dll\nEXPORTS\n    ${_clblast_exports}\n")
set(CLBlast_IMPORT_LIBRARY ${_clblast_stand_in_lib_dir}/libclblast.dll.a)
execute_process(
    COMMAND ${CMAKE_DLLTOOL} --input-def ${_clblast_definition_file} --dllname clblast.dll --output-lib ${CLBlast_IMPORT_LIBRARY}
    RESULT_VARIABLE _clblast_dlltool_failed)
if(_clblast_dlltool_failed)
    message(FATAL_ERROR "dlltool could not make the import library for clblast.dll")
endif()

if(NOT TARGET clblast)
    add_library(clblast SHARED IMPORTED)
    set_target_properties(clblast PROPERTIES
        IMPORTED_IMPLIB ${CLBlast_IMPORT_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${QUARVELIN_STAND_IN_INCLUDE_DIR})
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(CLBlast REQUIRED_VARS CLBlast_IMPORT_LIBRARY CLBlast_C_FUNCTIONS)
