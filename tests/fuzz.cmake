# Fuzz targets (tests/fuzz/*Fuzz.cpp). Built by clang with libFuzzer in the
# "fuzz" preset (scripts/fuzz runs them); in every other build each target is
# linked with a small replay driver, and a test replays its seed corpus
# (tests/fuzz/corpus/NAME) and the inputs that once crashed it
# (tests/fuzz/regressions/NAME).
option(ZOPPEL_FUZZ "Build the fuzz targets with libFuzzer (clang)" OFF)
if(NOT TARGET zoppel_game)
  return()
endif()

set(_fuzz_dir ${CMAKE_CURRENT_LIST_DIR}/fuzz)
set(_fuzz_targets
  "level_file|LevelFileFuzz.cpp|${CMAKE_SOURCE_DIR}/tools/zoppel-level/LevelCheck.cpp"
  "layout_file|LayoutFileFuzz.cpp|"
  "particle_file|ParticleFileFuzz.cpp|"
  "save_file|SaveFileFuzz.cpp|"
  "runner_script|RunnerScriptFuzz.cpp|${CMAKE_SOURCE_DIR}/app/zoppel-sim/Script.cpp")

foreach(_entry IN LISTS _fuzz_targets)
  string(REPLACE "|" ";" _parts "${_entry}")
  list(GET _parts 0 _name)
  list(GET _parts 1 _source)
  list(GET _parts 2 _extra)
  set(_target fuzz_${_name})
  if(ZOPPEL_FUZZ)
    add_executable(${_target} ${_fuzz_dir}/${_source} ${_extra})
    target_link_options(${_target} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${_target} ${_fuzz_dir}/${_source} ${_extra} ${_fuzz_dir}/ReplayMain.cpp)
    add_test(NAME fuzz.${_name}.replay
             COMMAND ${_target} ${_fuzz_dir}/corpus/${_name} ${_fuzz_dir}/regressions/${_name})
    set_tests_properties(fuzz.${_name}.replay PROPERTIES TIMEOUT 120)
  endif()
  target_include_directories(${_target} PRIVATE ${_fuzz_dir} ${CMAKE_SOURCE_DIR}/tools ${CMAKE_SOURCE_DIR}/app)
  target_link_libraries(${_target} PRIVATE zoppel_game)
endforeach()
