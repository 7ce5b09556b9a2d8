# The JVM test of the host bridge: a C++ program starts a real Java VM in
# process, loads a native library with System.load and drives the host calls
# and the native callbacks through it.
#
#   jni_host_calls           the probe library (the host bridge plus test
#                            natives) against the real host class and a
#                            recording activity
#   jni_host_missing_method  the probe library against a host class without
#                            "rate"
#   jni_library_exports      libzoppel.so itself: every native callback of the
#                            host class resolves and survives null strings
#
# Without a JDK one placeholder test reports itself as skipped.

set(_jni_skip "")
if(NOT TARGET zoppel_shared OR NOT TARGET zoppel_host_natives)
  set(_jni_skip "no JDK was found, the shared library zoppel is not built")
endif()
if(NOT _jni_skip)
  find_package(JNI QUIET COMPONENTS JVM)
  if(NOT JNI_FOUND)
    set(_jni_skip "no JDK with libjvm was found")
  endif()
endif()
if(NOT _jni_skip)
  # javac of the same JDK as libjvm (lib/server/libjvm.so), so the classes
  # always suit the VM that runs them.
  get_filename_component(_jni_jvm_dir "${JAVA_JVM_LIBRARY}" DIRECTORY)
  get_filename_component(_jni_jdk "${_jni_jvm_dir}/../.." ABSOLUTE)
  find_program(ZOPPEL_JAVAC javac HINTS "${_jni_jdk}/bin" NO_DEFAULT_PATH)
  if(NOT ZOPPEL_JAVAC)
    set(_jni_skip "the JDK at ${_jni_jdk} has no javac")
  endif()
endif()
if(_jni_skip)
  message(STATUS "JVM test skipped: ${_jni_skip}")
  add_test(NAME jni_host COMMAND sh -c "echo 'JVM test skipped: ${_jni_skip}'; exit 77")
  set_tests_properties(jni_host PROPERTIES SKIP_RETURN_CODE 77)
  return()
endif()

set(_jni_host_source "${CMAKE_SOURCE_DIR}/android/src/${ZOPPEL_HOST_CLASS}.java")
if(NOT EXISTS "${_jni_host_source}")
  message(WARNING "The Java host class android/src/${ZOPPEL_HOST_CLASS}.java does not exist; "
    "it must match ZOPPEL_HOST_CLASS")
  add_test(NAME jni_host COMMAND sh -c "echo 'missing android/src/${ZOPPEL_HOST_CLASS}.java'; exit 1")
  return()
endif()

# Names the Java templates need.
string(REPLACE "/" "." ZOPPEL_HOST_DOTTED "${ZOPPEL_HOST_CLASS}")
if(ZOPPEL_HOST_CLASS MATCHES "^(.*)/([^/]+)$")
  string(REPLACE "/" "." _jni_package "${CMAKE_MATCH_1}")
  set(ZOPPEL_HOST_SIMPLE "${CMAKE_MATCH_2}")
  set(ZOPPEL_HOST_PACKAGE_LINE "package ${_jni_package};")
  set(ZOPPEL_HOST_IMPORT_LINE "import ${ZOPPEL_HOST_DOTTED};")
else()
  set(ZOPPEL_HOST_SIMPLE "${ZOPPEL_HOST_CLASS}")
  set(ZOPPEL_HOST_PACKAGE_LINE "")
  set(ZOPPEL_HOST_IMPORT_LINE "")
endif()

set(_jni_work "${CMAKE_CURRENT_BINARY_DIR}/jni")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/jni/java/HostProbe.java.in
  ${_jni_work}/src/HostProbe.java @ONLY)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/jni/java/HostWithoutRate.java.in
  ${_jni_work}/src-norate/${ZOPPEL_HOST_CLASS}.java @ONLY)

# Two class folders: the real host class, and a host class lacking "rate";
# each with the probe class beside it.
add_custom_command(
  OUTPUT ${_jni_work}/classes-host.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_jni_work}/classes-host
  COMMAND ${ZOPPEL_JAVAC} -encoding UTF-8 -Xlint:all -Werror -d ${_jni_work}/classes-host
          ${_jni_host_source} ${_jni_work}/src/HostProbe.java
  COMMAND ${CMAKE_COMMAND} -E touch ${_jni_work}/classes-host.stamp
  DEPENDS ${_jni_host_source} ${_jni_work}/src/HostProbe.java
  COMMENT "javac: the host class and the JVM test's probe class"
  VERBATIM)
add_custom_command(
  OUTPUT ${_jni_work}/classes-norate.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_jni_work}/classes-norate
  COMMAND ${ZOPPEL_JAVAC} -encoding UTF-8 -Xlint:all -Werror -d ${_jni_work}/classes-norate
          ${_jni_work}/src-norate/${ZOPPEL_HOST_CLASS}.java ${_jni_work}/src/HostProbe.java
  COMMAND ${CMAKE_COMMAND} -E touch ${_jni_work}/classes-norate.stamp
  DEPENDS ${_jni_work}/src-norate/${ZOPPEL_HOST_CLASS}.java ${_jni_work}/src/HostProbe.java
  COMMENT "javac: a host class without rate for the JVM test"
  VERBATIM)
add_custom_target(jni_test_classes ALL
  DEPENDS ${_jni_work}/classes-host.stamp ${_jni_work}/classes-norate.stamp)

# The probe library: the host bridge exactly as in libzoppel.so, plus natives
# of the probe class that make the game's host calls and report what arrived.
add_library(zoppel_jni_probe SHARED
  ${CMAKE_CURRENT_SOURCE_DIR}/jni/HostProbeNatives.cpp
  $<TARGET_OBJECTS:zoppel_host_natives>)
target_link_libraries(zoppel_jni_probe PRIVATE zoppel_game engine_jni)
target_compile_definitions(zoppel_jni_probe PRIVATE ZOPPEL_HOST_CLASS="${ZOPPEL_HOST_CLASS}")
set_target_properties(zoppel_jni_probe PROPERTIES
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_link_options(zoppel_jni_probe PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)

# The program that starts the VM; it links only libjvm.
add_executable(jni_host_test ${CMAKE_CURRENT_SOURCE_DIR}/jni/JvmHostTest.cpp)
target_link_libraries(jni_host_test PRIVATE JNI::JVM GTest::gtest)
target_compile_definitions(jni_host_test PRIVATE ZOPPEL_HOST_CLASS="${ZOPPEL_HOST_CLASS}")
set_target_properties(jni_host_test PROPERTIES BUILD_RPATH "${_jni_jvm_dir}")
add_dependencies(jni_host_test jni_test_classes zoppel_shared zoppel_jni_probe)

# The VM allocates outside the sanitizers' view and uses SIGSEGV itself.
set(_jni_env "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:abort_on_error=1")
function(zoppel_jni_test name filter classes library)
  add_test(NAME ${name}
    COMMAND jni_host_test --gtest_filter=${filter}
            --classpath=${_jni_work}/${classes} --library=${library})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${_jni_env}" TIMEOUT 120)
endfunction()
zoppel_jni_test(jni_host_calls "HostCalls.*" classes-host $<TARGET_FILE:zoppel_jni_probe>)
zoppel_jni_test(jni_host_missing_method "MissingMethod.*" classes-norate $<TARGET_FILE:zoppel_jni_probe>)
zoppel_jni_test(jni_library_exports "RealLibrary.*" classes-host $<TARGET_FILE:zoppel_shared>)
