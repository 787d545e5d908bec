# JNI for the Windows cross build: the host JDK's jni.h with the jni_md.h beside this module.
# The JVM component is left out: a JNI library does not link the virtual machine, and nothing
# built for Windows here does.
find_path(JAVA_INCLUDE_PATH jni.h PATHS "${JAVA_HOME}/include" "$ENV{JAVA_HOME}/include"
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
set(JAVA_INCLUDE_PATH2 ${CMAKE_CURRENT_LIST_DIR}/include)
set(JNI_INCLUDE_DIRS ${JAVA_INCLUDE_PATH} ${JAVA_INCLUDE_PATH2})
set(JNI_LIBRARIES "")
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(JNI REQUIRED_VARS JAVA_INCLUDE_PATH)
