# Runner scenarios: each tests/scenarios/*.sim is one test, run by run.py
# against the zoppel-sim executable (and zoppel-save, which reads the save
# folder back).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB SCENARIOS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/*.sim)
zoppel_program(_sim zoppel-sim)
zoppel_program(_save zoppel-save)
foreach(scenario ${SCENARIOS})
  get_filename_component(name ${scenario} NAME_WE)
  if(name MATCHES "^screenshot_" AND NOT TARGET engine_sdl)
    continue()  # screenshots are drawn on the desktop backend's canvas
  endif()
  add_test(NAME scenario.${name}
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/run.py
                   ${_sim} ${scenario} ${_save})
  set_tests_properties(scenario.${name} PROPERTIES TIMEOUT 180)
endforeach()

# Speed switches of the runner change nothing the game does: a long level gives
# the same dumps with and without each of them.
add_test(NAME scenario.switches.long_level
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/same_dumps.py
                 ${_sim} ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/switches/long_level.sim
                 --draw-frames --fresh-layouts)
set_tests_properties(scenario.switches.long_level PROPERTIES TIMEOUT 300)

# The tour scripts/play plays without a display reaches every stop it names,
# the win or fail screen among them, and says each in a player's words: no
# class name of a screen, no list of numbers (a failed tour says "stopped
# before its end"; it takes screenshots: only with the SDL backend).
if(TARGET engine_sdl)
  add_test(NAME scenario.play_tour
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/play-headless.py $<TARGET_FILE:zoppel-sim>
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(scenario.play_tour PROPERTIES TIMEOUT 180
                       PASS_REGULAR_EXPRESSION "over it the (win|fail) screen"
                       FAIL_REGULAR_EXPRESSION "Layer|\\[|stopped before its end")
endif()
