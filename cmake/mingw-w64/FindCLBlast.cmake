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

quarvelin_import_library(clblast.dll "${CLBlast_C_FUNCTIONS}" CLBlast_IMPORT_LIBRARY)

if(NOT TARGET clblast)
    add_library(clblast SHARED IMPORTED)
    set_target_properties(clblast PROPERTIES
        IMPORTED_IMPLIB ${CLBlast_IMPORT_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${QUARVELIN_STAND_IN_INCLUDE_DIR})
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(CLBlast REQUIRED_VARS CLBlast_IMPORT_LIBRARY CLBlast_C_FUNCTIONS)
