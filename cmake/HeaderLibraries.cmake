# Header-only libraries from Debian packages, each an INTERFACE target:
#
#   zoppel_rapidjson  RapidJSON (rapidjson-dev): layout and level files
#   zoppel_rapidxml   RapidXml (librapidxml-dev): particle files
#   zoppel_stb        stb (libstb-dev): TrueType fonts, PNG pictures
#
# Natively the headers sit in the compiler's own search path. The browser build
# must not search the build machine's whole include folder (its C library and
# C++ headers are not the browser's), so there each library gets an include
# folder of its own, <build>/system/<target>/, holding only a link to its
# headers.

# zoppel_header_library(<target> <folder under the include folder> <a header in it> <Debian package>)
function(zoppel_header_library target folder header package)
  find_path(ZOPPEL_INCLUDE_${target} NAMES ${folder}/${header} PATHS /usr/include /usr/local/include
            NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ZOPPEL_INCLUDE_${target})
    message(FATAL_ERROR "${folder}/${header} not found: install ${package} (scripts/setup)")
  endif()
  add_library(${target} INTERFACE)
  if(EMSCRIPTEN)
    set(root ${CMAKE_BINARY_DIR}/system/${target})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${ZOPPEL_INCLUDE_${target}}/${folder} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} SYSTEM INTERFACE ${root})
  elseif(NOT ZOPPEL_INCLUDE_${target} STREQUAL "/usr/include")
    target_include_directories(${target} SYSTEM INTERFACE ${ZOPPEL_INCLUDE_${target}})
  endif()
endfunction()

zoppel_header_library(zoppel_rapidjson rapidjson document.h rapidjson-dev)
zoppel_header_library(zoppel_rapidxml rapidxml rapidxml.hpp librapidxml-dev)
zoppel_header_library(zoppel_stb stb stb_truetype.h libstb-dev)
