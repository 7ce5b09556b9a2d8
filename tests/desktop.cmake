# Tests of the desktop backend (SDL2): the canvas on the software renderer,
# offscreen screenshots read back, the mixer on SDL's dummy audio driver, and,
# where xvfb-run is installed, a real window read back and compared with the
# offscreen screenshot of the same scene.
#
# Included by tests/CMakeLists.txt it registers the tests; run with `cmake -P`
# it is the driver of the window comparison.

if(CMAKE_SCRIPT_MODE_FILE)
  # Driver mode: DEMO, XVFB and WORK are given.
  file(MAKE_DIRECTORY "${WORK}")
  set(offscreen "${WORK}/offscreen.png")
  set(window "${WORK}/window.png")
  file(REMOVE "${offscreen}" "${window}")
  execute_process(COMMAND "${DEMO}" --screenshot "${offscreen}" --after 1.5
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "offscreen screenshot failed (${code}):\n${out}${err}")
  endif()
  # A screen taller than the window, so that all of it is on screen.
  # In a sanitizer build, D-Bus (used by SDL's X11 driver) leaks on exit.
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env
                          "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/desktop.lsan"
                          "${XVFB}" -a -s "-screen 0 1280x1400x24"
                          "${DEMO}" --window 720x1280 --software --window-shot "${window}" --after 1.5
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "window shot under Xvfb failed (${code}):\n${out}${err}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${offscreen}" "${window}" RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "the window (${window}) differs from the offscreen screenshot (${offscreen})")
  endif()
  return()
endif()

# Registration mode.
if(NOT TARGET engine_sdl)
  return()
endif()
file(GLOB DESKTOP_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/desktop/*.cpp)
add_executable(desktop_tests ${DESKTOP_TEST_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/support/TestMain.cpp)
target_include_directories(desktop_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
# engine_ui: the busy frames of the canvas tests draw a text's bitmap.
target_link_libraries(desktop_tests PRIVATE engine_fx engine_ui engine_sdl GTest::gtest GTest::gmock)
target_compile_definitions(desktop_tests PRIVATE
  ZOPPEL_ASSET_ROOT="${ZOPPEL_ASSET_ROOT}"
  ZOPPEL_TEST_DIR="${CMAKE_CURRENT_LIST_DIR}")
# No display and no sound card are needed: SDL's offscreen video and dummy
# audio drivers stand in.
gtest_discover_tests(desktop_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                     PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy" LABELS desktop/unit)

find_program(ZOPPEL_XVFB_RUN xvfb-run)
if(ZOPPEL_XVFB_RUN)
  add_test(NAME desktop.window_matches_offscreen_screenshot
           COMMAND ${CMAKE_COMMAND} -DDEMO=$<TARGET_FILE:zoppel-demo> -DXVFB=${ZOPPEL_XVFB_RUN}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/desktop-window -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(desktop.window_matches_offscreen_screenshot PROPERTIES TIMEOUT 120)
else()
  add_test(NAME desktop.window_matches_offscreen_screenshot
           COMMAND sh -c "echo 'window test skipped: xvfb-run is not installed (scripts/setup installs it)'; exit 77")
  set_tests_properties(desktop.window_matches_offscreen_screenshot PROPERTIES SKIP_RETURN_CODE 77)
endif()
