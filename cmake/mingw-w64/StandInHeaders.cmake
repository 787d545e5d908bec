# Debian's OpenCL and CLBlast headers serve the Windows build unchanged, copied apart from the rest
# of /usr/include so that the MinGW C library headers stay the only ones seen.
set(QUARVELIN_STAND_IN_INCLUDE_DIR ${CMAKE_BINARY_DIR}/mingw-w64-stand-ins/include)

function(quarvelin_stage_host_header host_path)
    if(NOT EXISTS ${host_path})
        message(FATAL_ERROR "${host_path} is missing: install the Debian package that holds it")
    endif()
    file(COPY ${host_path} DESTINATION ${QUARVELIN_STAND_IN_INCLUDE_DIR})
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${host_path})
endfunction()
