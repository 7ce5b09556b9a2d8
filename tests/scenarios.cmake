# Runner scenarios: each tests/scenarios/*.sim is one test, run by run.py
# against the zoppel-sim executable (and zoppel-save, which reads the save
# folder back).
find_package(Python3 COMPONENTS Interpreter)
if(TARGET zoppel-sim AND TARGET zoppel-save AND Python3_Interpreter_FOUND)
  file(GLOB SCENARIOS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/*.sim)
  foreach(scenario ${SCENARIOS})
    get_filename_component(name ${scenario} NAME_WE)
    add_test(NAME scenario.${name}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/run.py
                     $<TARGET_FILE:zoppel-sim> ${scenario} $<TARGET_FILE:zoppel-save>)
    set_tests_properties(scenario.${name} PROPERTIES TIMEOUT 180)
  endforeach()
endif()
