# Cross-builds the Windows x86-64 DLL on Debian with MinGW-w64 (package g++-mingw-w64-x86-64-posix, whose
# threads give std::mutex):
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# No Windows JDK, OpenCL SDK or CLBlast is installed here; the modules in mingw-w64/ describe
# stand-ins built from the JDK's jni.h, Debian's OpenCL and CLBlast headers and a jni_md.h of our own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUARVELIN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUARVELIN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUARVELIN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QUARVELIN_MINGW_PREFIX}-windres)
set(CMAKE_DLLTOOL ${QUARVELIN_MINGW_PREFIX}-dlltool)

set(CMAKE_FIND_ROOT_PATH /usr/${QUARVELIN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/mingw-w64)

# Wine, where installed, runs the Windows test programs.
find_program(QUARVELIN_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(QUARVELIN_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QUARVELIN_WINE})
endif()
