# What the player sees and hears: screenshots of the running game drawn through the
# runner (`zoppel_runner`, the software canvas offscreen) and checked pixel by
# pixel where something must show. Screenshots need the SDL backend (the
# runner's screenshot command and the PNG reader), so without it (the armhf
# build) there is nothing to look at.
if(TARGET zoppel_runner AND TARGET engine_sdl)
  file(GLOB LOOK_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/look/*.cpp)
  add_executable(look_tests ${LOOK_TEST_SOURCES} ${CMAKE_CURRENT_LIST_DIR}/support/TestMain.cpp)
  target_include_directories(look_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(look_tests PRIVATE zoppel_runner GTest::gtest GTest::gmock)
  target_compile_definitions(look_tests PRIVATE
    ZOPPEL_ASSET_ROOT="${ZOPPEL_ASSET_ROOT}"
    ZOPPEL_TEST_DIR="${CMAKE_CURRENT_LIST_DIR}")
  gtest_discover_tests(look_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_VIDEODRIVER=offscreen" LABELS game/screenshot)
endif()
