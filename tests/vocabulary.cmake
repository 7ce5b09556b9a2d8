# The vocabularies under art/vocabulary/ (element kinds, boosters) are read by
# the game through generated headers and by the art generators directly: the
# headers and the layouts under res/ must be what the tables make today.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME vocabulary.headers_are_current
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/art/vocabulary/make_headers.py --check)
  foreach(_generator elements overlays level map)
    add_test(NAME vocabulary.${_generator}_layouts_are_current
             COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/art/layouts/${_generator}.py --check)
    set_tests_properties(vocabulary.${_generator}_layouts_are_current
                         PROPERTIES ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
  endforeach()
  set_tests_properties(vocabulary.headers_are_current PROPERTIES ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
endif()
