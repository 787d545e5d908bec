# Stand-ins for the Windows build. Debian's OpenCL and CLBlast headers serve it unchanged, copied apart
# from the rest of /usr/include so that the MinGW C library headers stay the only ones seen.
set(QUARVELIN_STAND_IN_INCLUDE_DIR ${CMAKE_BINARY_DIR}/mingw-w64-stand-ins/include)

function(quarvelin_stage_host_header host_path)
    if(NOT EXISTS ${host_path})
        message(FATAL_ERROR "${host_path} is missing: install the Debian package that holds it")
    endif()
    file(COPY ${host_path} DESTINATION ${QUARVELIN_STAND_IN_INCLUDE_DIR})
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${host_path})
endfunction()

# An import library for `dll` that names `functions`, made by dlltool; its path goes to `result`.
function(quarvelin_import_library dll functions result)
    set(lib_dir ${CMAKE_BINARY_DIR}/mingw-w64-stand-ins/lib)
    get_filename_component(base ${dll} NAME_WE)
    list(JOIN functions "\n    " exports)
    file(MAKE_DIRECTORY ${lib_dir})
    file(CONFIGURE OUTPUT ${lib_dir}/${base}.def CONTENT "LIBRARY ${dll}\nEXPORTS\n    ${exports}\n")
    execute_process(
        COMMAND ${CMAKE_DLLTOOL} --input-def ${lib_dir}/${base}.def --dllname ${dll} --output-lib ${lib_dir}/lib${base}.dll.a
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "dlltool could not make the import library for ${dll}")
    endif()
    set(${result} ${lib_dir}/lib${base}.dll.a PARENT_SCOPE)
endfunction()
