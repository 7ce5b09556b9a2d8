# Fuzz targets (tests/fuzz/*Fuzz.cpp). Built by clang with libFuzzer in the
# "fuzz" preset (scripts/fuzz runs them); in every other build each target is
# linked with a small replay driver, and a test replays its seed corpus
# (tests/fuzz/corpus/NAME) and the inputs that once crashed it
# (tests/fuzz/regressions/NAME).
option(ZOPPEL_FUZZ "Build the fuzz targets with libFuzzer (clang)" OFF)
if(NOT TARGET zoppel_level_core OR NOT TARGET zoppel_runner)
  return()
endif()

set(_fuzz_dir ${CMAKE_CURRENT_LIST_DIR}/fuzz)
set(_fuzz_targets
  "level_file|LevelFileFuzz.cpp|zoppel_level_core"
  "layout_file|LayoutFileFuzz.cpp|zoppel_game"
  "particle_file|ParticleFileFuzz.cpp|zoppel_game"
  "font_file|FontFileFuzz.cpp|zoppel_game"
  "save_file|SaveFileFuzz.cpp|zoppel_game"
  "runner_script|RunnerScriptFuzz.cpp|zoppel_runner")

foreach(_entry IN LISTS _fuzz_targets)
  string(REPLACE "|" ";" _parts "${_entry}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _source)
  list(GET _parts 2 _library)
  set(_target fuzz_${_name})
  if(ZOPPEL_FUZZ)
    add_executable(${_target} ${_fuzz_dir}/${_source})
    target_link_options(${_target} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${_target} ${_fuzz_dir}/${_source} ${_fuzz_dir}/ReplayMain.cpp)
    add_test(NAME fuzz.${_name}.replay
             COMMAND ${_target} ${_fuzz_dir}/corpus/${_name} ${_fuzz_dir}/regressions/${_name})
    set_tests_properties(fuzz.${_name}.replay PROPERTIES TIMEOUT 120)
  endif()
  target_include_directories(${_target} PRIVATE ${_fuzz_dir} ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(${_target} PRIVATE ${_library})
endforeach()
