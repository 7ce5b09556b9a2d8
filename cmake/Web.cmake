# Flags of the browser build (Debian's emscripten 3.1.6).
#
# C++ exceptions work as natively (the XML reader reports a broken file by
# throwing), with WebAssembly's own exception handling: a call that may unwind
# is a plain call, where emscripten's older scheme sent every such call
# through a JavaScript trampoline (about a third of a frame's game step at the
# level's busiest moment). Every current browser runs it. Threads are real: the game's one-second clock thread runs in a
# web worker on memory shared with the page, which the browser grants only to
# a page served cross-origin isolated (scripts/serve-web does). Memory grows
# as pictures are decoded.
add_compile_options(-fwasm-exceptions -pthread)
# The software canvas blends four pixels at a time with SSE2 instructions;
# emscripten turns them into WebAssembly's 128-bit vector instructions, which
# every current browser runs.
add_compile_options(-msimd128 -msse2)
add_link_options(-msimd128)
add_link_options(-fwasm-exceptions -pthread)

# Emscripten's JavaScript optimiser runs on node and needs acorn, which Debian
# keeps with its other node modules (node-acorn); every link is run with that
# folder as NODE_PATH, however the build is started.
find_path(ZOPPEL_NODE_MODULES NAMES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
          NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT ZOPPEL_NODE_MODULES)
  message(FATAL_ERROR "acorn (a node module) not found: install node-acorn (scripts/setup)")
endif()
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${ZOPPEL_NODE_MODULES})
