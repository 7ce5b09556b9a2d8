# The level files the game ships: every one passes the level checker without
# a warning, and every one is won by the automatic player's greedy policy
# within its steps for at least one of a few fixed seeds (each play loads the
# level, builds its board in a fresh level scene and plays it to its end). The
# plays are split into shards of every SHARDS-th level, one test each, so that
# they run side by side; together they play every level.
#
# Included by tests/CMakeLists.txt it registers the tests; run with `cmake -P`
# it is the driver of the greedy test.

if(CMAKE_SCRIPT_MODE_FILE)
  if(SCENARIO STREQUAL "check")
    execute_process(COMMAND ${CHECKER} check ${FILES} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    # The findings' own lines ("<file>: warning: ..."), not a folder of that name in the paths.
    if(NOT code EQUAL 0 OR out MATCHES ": warning: ")
      message(FATAL_ERROR "the level checker is not content:\n${out}${err}")
    endif()
    return()
  endif()
  # Greedy plays: eight per level, each from its own fixed seed (art/levels/design.py checks the same);
  # the seeds are the level's, whichever shard plays it.
  execute_process(COMMAND ${AUTOPLAY} --levels 1-${COUNT} --shard ${SHARD}/${SHARDS} --plays 8 --seed 1
                          --policy greedy --jobs 1 --json
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "zoppel-autoplay failed:\n${err}")
  endif()
  string(REGEX MATCHALL "\"level\": [0-9]+, \"plays\": 8, \"winRate\": 0.0000" lost "${out}")
  string(REGEX MATCHALL "\"level\"" played "${out}")
  list(LENGTH played count)
  # Levels SHARD, SHARD + SHARDS, ... up to COUNT.
  math(EXPR expected "(${COUNT} - ${SHARD}) / ${SHARDS} + 1")
  if(NOT count EQUAL expected)
    message(FATAL_ERROR "${expected} levels expected, ${count} reported:\n${out}")
  endif()
  if(lost)
    string(REPLACE ";" "\n" lost "${lost}")
    message(FATAL_ERROR "levels the greedy policy never won:\n${lost}")
  endif()
  return()
endif()

file(GLOB SHIPPED_LEVELS CONFIGURE_DEPENDS ${ZOPPEL_ASSET_ROOT}/res/map/MapData_*.json)
list(LENGTH SHIPPED_LEVELS _count)
zoppel_program(_checker zoppel-level)
zoppel_program(_autoplay zoppel-autoplay)
add_test(NAME levels.shipped_files_pass_the_checker
         COMMAND ${CMAKE_COMMAND} -DSCENARIO=check -DCHECKER=${_checker}
                 "-DFILES=${SHIPPED_LEVELS}" -P ${CMAKE_CURRENT_LIST_FILE})
set(_shards 8)
foreach(_shard RANGE 1 ${_shards})
  set(_name levels.shipped_levels_are_won_by_greedy_play.shard_${_shard}_of_${_shards})
  add_test(NAME ${_name}
           COMMAND ${CMAKE_COMMAND} -DSCENARIO=greedy -DAUTOPLAY=${_autoplay} -DCOUNT=${_count}
                   -DSHARD=${_shard} -DSHARDS=${_shards} -P ${CMAKE_CURRENT_LIST_FILE})
  set_tests_properties(${_name} PROPERTIES TIMEOUT 300)
endforeach()
