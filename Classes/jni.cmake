# The shared game library for the Java host: libzoppel.so (target
# zoppel_shared) holds the whole game, the engine, the engine's JNI helper and
# the JNI side of the host bridge (android/jni). It exports JNI_OnLoad and the
# host class's native callbacks and nothing else. Built only when a JDK
# provides jni.h.

# The Java host class, slash separated. The wrappers look it up by this path
# and the native callbacks are exported under its mangled name.
set(ZOPPEL_HOST_CLASS "org/zoppel/game/ZoppelHost" CACHE STRING
  "Slash-separated class path of the Java host class")
if(NOT ZOPPEL_HOST_CLASS MATCHES "^[A-Za-z_][A-Za-z0-9_]*(/[A-Za-z_][A-Za-z0-9_]*)*$")
  message(FATAL_ERROR "ZOPPEL_HOST_CLASS '${ZOPPEL_HOST_CLASS}' is not a slash-separated class path "
    "of ASCII letters, digits and underscores (nested classes are not supported)")
endif()
# JNI's short native names: "_" becomes "_1", then "/" becomes "_".
string(REPLACE "_" "_1" _zoppel_mangled "${ZOPPEL_HOST_CLASS}")
string(REPLACE "/" "_" _zoppel_mangled "${_zoppel_mangled}")
set(ZOPPEL_HOST_JNI_PREFIX "Java_${_zoppel_mangled}_" CACHE INTERNAL
  "Prefix of the exported names of the host class's native methods")

if(NOT TARGET engine_jni)
  message(STATUS "zoppel: no JDK found, the shared library for the Java host is not built")
  return()
endif()

# The JNI side of the host bridge, shared by libzoppel.so and the JVM test's
# probe library.
add_library(zoppel_host_natives OBJECT ${CMAKE_SOURCE_DIR}/android/jni/HollinSDKJava.cpp)
target_link_libraries(zoppel_host_natives PUBLIC zoppel_game engine_jni)
target_compile_definitions(zoppel_host_natives PUBLIC
  ZOPPEL_HOST_CLASS="${ZOPPEL_HOST_CLASS}"
  ZOPPEL_HOST_JNI_PREFIX=${ZOPPEL_HOST_JNI_PREFIX})
set_target_properties(zoppel_host_natives PROPERTIES
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

# The target is zoppel_shared (the desktop game's program is the target
# zoppel); the file is libzoppel.so.
add_library(zoppel_shared SHARED $<TARGET_OBJECTS:zoppel_host_natives>)
target_link_libraries(zoppel_shared PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,zoppel_game>" engine_jni)
set_target_properties(zoppel_shared PROPERTIES OUTPUT_NAME zoppel
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
# Symbols of the static libraries stay inside; every reference must resolve
# now, as the phone loads the library with RTLD_NOW.
target_link_options(zoppel_shared PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
