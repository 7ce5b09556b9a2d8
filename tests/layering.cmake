# The build's layering: each library sees only the headers of what it links.
# Every case compiles one line, `#include "<header>"`, with exactly the include
# paths a source of <target> gets, and expects the compiler to say that the
# header cannot be found. A control case includes a header the target does
# see, so that a broken probe (a wrong flag, a missing compiler) fails too.

set(_layering_dir ${CMAKE_CURRENT_BINARY_DIR}/layering)

# zoppel_layering_case(<name> <target> <header> FOUND|HIDDEN)
function(zoppel_layering_case name target header expect)
  set(probe ${_layering_dir}/${name}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  add_test(NAME layering.${name}
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++17 -fsyntax-only
                   "-I$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,;-I>" ${probe}
           COMMAND_EXPAND_LISTS)
  if(expect STREQUAL "HIDDEN")
    string(REPLACE "." "\\." pattern "${header}")
    # GCC: "<header>: No such file or directory"; Clang: "'<header>' file not found".
    set_tests_properties(layering.${name} PROPERTIES
      PASS_REGULAR_EXPRESSION "${pattern}'?(: No such file or directory| file not found)")
  endif()
endfunction()

zoppel_layering_case(ui_sees_core engine_ui "engine/core/Node.h" FOUND)
zoppel_layering_case(game_sees_ui zoppel_game "engine/ui/Layout.h" FOUND)
zoppel_layering_case(core_cannot_include_game engine_core "tools/uiData.h" HIDDEN)
zoppel_layering_case(core_cannot_include_ui engine_core "engine/ui/Layout.h" HIDDEN)
zoppel_layering_case(core_cannot_include_a_backend engine_core "engine/backend/headless/HeadlessHost.h" HIDDEN)
zoppel_layering_case(fx_cannot_include_ui engine_fx "engine/ui/Timeline.h" HIDDEN)
zoppel_layering_case(ui_cannot_include_game engine_ui "LayerBase.h" HIDDEN)
zoppel_layering_case(ui_cannot_include_audio engine_ui "engine/audio/AudioEngine.h" HIDDEN)
if(TARGET engine_sdl)
  zoppel_layering_case(sdl_cannot_include_game engine_sdl "tools/uiData.h" HIDDEN)
endif()
zoppel_layering_case(game_cannot_include_headless zoppel_game "engine/backend/headless/HeadlessHost.h" HIDDEN)
if(TARGET engine_sdl)
  zoppel_layering_case(game_cannot_include_sdl zoppel_game "engine/backend/sdl/DesktopHost.h" HIDDEN)
endif()
zoppel_layering_case(game_cannot_include_pixels zoppel_game "engine/backend/pixels/PixelCanvas.h" HIDDEN)
zoppel_layering_case(pixels_cannot_include_audio engine_pixels "engine/audio/AudioEngine.h" HIDDEN)
# The board's rules are plain C++: no engine header, no level scene.
zoppel_layering_case(rules_sees_kinds zoppel_rules "ElementKind.h" FOUND)
zoppel_layering_case(rules_cannot_include_engine zoppel_rules "engine/core/Node.h" HIDDEN)

# The game's include graph has no cycle, a header and its source counted as one
# unit (tests/include_cycles.py): no screen includes another, they go through
# the screen flow. The player data, its save file and the lives (the data reads
# its saves when first asked for, the save file and the lives write the data)
# are one known cycle. A small tree with a cycle only the units make shows that
# the probe finds one.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  set(_cycles ${CMAKE_CURRENT_SOURCE_DIR}/include_cycles.py)
  add_test(NAME layering.include_cycles.none_in_the_game
           COMMAND ${Python3_EXECUTABLE} ${_cycles} ${PROJECT_SOURCE_DIR}/Classes
                   --known tools/uiData,tools/uiLives,tools/uiRms)
  add_test(NAME layering.include_cycles.probe_finds_a_cycle_of_units
           COMMAND ${Python3_EXECUTABLE} ${_cycles} ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/include_cycle)
  set_tests_properties(layering.include_cycles.probe_finds_a_cycle_of_units PROPERTIES
    PASS_REGULAR_EXPRESSION "include cycle among 3 units: A, B, Sub/C\n  for example A -> B -> Sub/C -> A")
  set_tests_properties(layering.include_cycles.none_in_the_game layering.include_cycles.probe_finds_a_cycle_of_units
                       PROPERTIES ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
endif()
