# Command-line tests of the automatic player zoppel-autoplay, on the small
# levels of tests/fixtures/autoplay/map.
#
# Included by tests/CMakeLists.txt it registers the tests; run with `cmake -P`
# it is the test driver itself.

if(CMAKE_SCRIPT_MODE_FILE)
  function(run expected_code out_var)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code STREQUAL "${expected_code}")
      message(FATAL_ERROR "exit code ${code}, expected ${expected_code}: ${ARGN}\n${out}${err}")
    endif()
    set(${out_var} "${out}" PARENT_SCOPE)
    set(${out_var}_err "${err}" PARENT_SCOPE)
  endfunction()
  function(expect_equal what a b)
    if(NOT a STREQUAL b)
      message(FATAL_ERROR "${what} differ:\n--- expected\n${a}--- got\n${b}")
    endif()
  endfunction()

  set(run_args --res ${LEVELS} --levels 1-4 --plays 6 --seed 9)
  if(SCENARIO STREQUAL "options")
    # Options that are not the program's are named as unknown, with or without
    # a word after them; bad values name the option and the value.
    foreach(case "--bogus|unknown option '--bogus'" "--bogus;3|unknown option '--bogus'"
                 "--plays;0|--plays needs a whole number from 1 to 10000000, not '0'"
                 "--jobs;x|--jobs needs a whole number from 1 to 256, not 'x'"
                 "--budget;-1|--budget needs a whole number from 0 to 100000, not '-1'"
                 "--policy;player,search;--engine;scene|the search policy plays on the model only"
                 "--engine;board|--engine is model or scene, not 'board'"
                 "--plays|--plays needs a value" "extra|unexpected argument 'extra'"
                 "merge;--bogus|merge: unknown option '--bogus'"
                 "--res;${LEVELS}/no-such-folder|--res needs a folder, and '${LEVELS}/no-such-folder' is none")
      string(REPLACE "|" ";" case "${case}")
      list(POP_BACK case words)
      run(2 ignored ${TOOL} ${case})
      string(FIND "${ignored_err}" "${words}" at)
      if(at LESS 0)
        message(FATAL_ERROR "'${case}': the error does not say \"${words}\":\n${ignored_err}")
      endif()
    endforeach()
    # The help names the exit codes and the default number of workers: the
    # processors this process may use, less one.
    run(0 help ${TOOL} --help)
    execute_process(COMMAND nproc OUTPUT_VARIABLE cores OUTPUT_STRIP_TRAILING_WHITESPACE)
    math(EXPR jobs "${cores} - 1")
    if(jobs LESS 1)
      set(jobs 1)
    endif()
    if(NOT help MATCHES "Exit codes: 0; 1 [^\n]+\n[^\n]+; 2 for a bad option" OR NOT help MATCHES "less one; ${jobs} here")
      message(FATAL_ERROR "the help gives no exit codes, or not ${jobs} workers by default:\n${help}")
    endif()
    return()
  endif()
  set(dir "${WORK}/autoplay-${SCENARIO}")
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  # The report of one process: the figure every other way of running must give.
  run(0 single ${TOOL} ${run_args} --json --jobs 1)
  string(REGEX MATCHALL "\n" lines "${single}")
  list(LENGTH lines count)
  if(NOT count EQUAL 4)
    message(FATAL_ERROR "4 report lines expected:\n${single}")
  endif()

  if(SCENARIO STREQUAL "jobs")
    # The same seed gives the same report whatever the number of workers.
    run(0 three ${TOOL} ${run_args} --json --jobs 3)
    expect_equal("reports with --jobs 1 and --jobs 3" "${single}" "${three}")
    # The level scene plays the same plays as the model (worker processes instead of threads).
    run(0 scene ${TOOL} ${run_args} --json --jobs 2 --engine scene)
    expect_equal("reports on the model and through the level scene" "${single}" "${scene}")
    # Exactly the keys of a report line, in order.
    if(NOT single MATCHES "^{\"level\": 1, \"plays\": 6, \"winRate\": [0-9.]+, \"meanStars\": [0-9.]+, \"meanStepsLeft\": [0-9.]+, \"top5StepsLeft\": [0-9.]+, \"lossGoalCompletion\": ([0-9.]+|null), \"minTapsToWin\": ([0-9]+|null), \"slack\": ([0-9.]+|null), \"policy\": \"player\"}\n")
      message(FATAL_ERROR "unexpected report line:\n${single}")
    endif()
    # A list of policies reports each level with each, in level order, and
    # each line is the one a run of that policy alone gives.
    run(0 both ${TOOL} ${run_args} --json --jobs 3 --policy greedy,player)
    run(0 greedy ${TOOL} ${run_args} --json --policy greedy)
    string(REGEX MATCHALL "[^\n]+\n" both_lines "${both}")
    string(REGEX MATCHALL "[^\n]+\n" greedy_lines "${greedy}")
    string(REGEX MATCHALL "[^\n]+\n" player_lines "${single}")
    set(interleaved "")
    foreach(i 0 1 2 3)
      list(GET greedy_lines ${i} g)
      list(GET player_lines ${i} p)
      string(APPEND interleaved "${g}${p}")
    endforeach()
    expect_equal("a run of two policies and the runs of each" "${interleaved}" "${both}")
    # The search's plays are the same from any number of workers and shards.
    run(0 searched ${TOOL} ${run_args} --json --jobs 1 --policy search --budget 12)
    run(0 searched3 ${TOOL} ${run_args} --json --jobs 3 --policy search --budget 12)
    run(0 shard1 ${TOOL} ${run_args} --json --jobs 2 --policy search --budget 12 --shard 1/2)
    run(0 shard2 ${TOOL} ${run_args} --json --jobs 2 --policy search --budget 12 --shard 2/2)
    file(WRITE ${dir}/search-1.json "${shard1}")
    file(WRITE ${dir}/search-2.json "${shard2}")
    run(0 searchedMerged ${TOOL} merge --json ${dir}/search-2.json ${dir}/search-1.json)
    expect_equal("search with --jobs 1 and --jobs 3" "${searched}" "${searched3}")
    expect_equal("search in one run and in two shards" "${searched}" "${searchedMerged}")
    # Every play on a line of its own, in order, the same from any number of
    # workers; the wins among them are the report's.
    run(0 each1 ${TOOL} ${run_args} --each --jobs 1)
    run(0 each3 ${TOOL} ${run_args} --each --jobs 3)
    expect_equal("plays with --jobs 1 and --jobs 3" "${each1}" "${each3}")
    string(REGEX MATCHALL "\"play\": [0-9]+" each_plays "${each1}")
    list(LENGTH each_plays each_count)
    string(REGEX MATCHALL "\"level\": 2, [^\n]+\"won\": true" level2_wins "${each1}")
    list(LENGTH level2_wins level2_count)
    math(EXPR level2_rate "(${level2_count} * 10000 + 3) / 6")  # rounded as the report rounds
    string(REGEX MATCH "\"level\": 2, \"plays\": 6, \"winRate\": ([0-9.]+)" ignored "${single}")
    string(REPLACE "." "" reported "${CMAKE_MATCH_1}")
    math(EXPR reported "${reported}")
    if(NOT each_count EQUAL 24 OR NOT level2_rate EQUAL reported)
      message(FATAL_ERROR "24 plays expected, level 2 won at ${reported} / 10000:\n${each1}")
    endif()
    # Another seed plays other games.
    run(0 other ${TOOL} --res ${LEVELS} --levels 1-4 --plays 6 --seed 10 --json)
    if(other STREQUAL single)
      message(FATAL_ERROR "seeds 9 and 10 gave the same report")
    endif()
    # The table has a row per level. When standard error is not a terminal the
    # progress comes as lines (here one a level, as the run is short), not a bar.
    run(0 table ${TOOL} ${run_args} --jobs 2)
    if(NOT table MATCHES "^level  policy  plays  win rate" OR NOT table MATCHES "\n    4  player      6 ")
      message(FATAL_ERROR "unexpected table:\n${table}")
    endif()
    set(lines "")
    foreach(done 1 2 3 4)
      string(APPEND lines "zoppel-autoplay: ${done} of 4 levels played\n")
    endforeach()
    expect_equal("progress lines without a terminal" "${lines}" "${table_err}")
  elseif(SCENARIO STREQUAL "progress")
    # On a terminal (a pseudo-terminal made by script) the progress bar shows.
    string(REPLACE ";" " " command "${TOOL} ${run_args} --json")
    run(0 shown script -qec "${command}" /dev/null)
    if(NOT shown MATCHES "\\[#+\\] 4/4 levels")
      message(FATAL_ERROR "no progress bar on a terminal:\n${shown}")
    endif()
  elseif(SCENARIO STREQUAL "parallel")
    # The GNU parallel recipe of docs/LEVELS.md, locally with two shards.
    string(REPLACE ";" " " args "${run_args}")
    run(0 ignored parallel --will-cite "${TOOL} ${args} --json --shard {}/2 > ${dir}/shard-{}.json" ::: 1 2)
    run(0 merged ${TOOL} merge --json ${dir}/shard-1.json ${dir}/shard-2.json)
    expect_equal("merged GNU parallel shards and the single run" "${single}" "${merged}")
    # merge prints the same table as a single run.
    run(0 table ${TOOL} ${run_args})
    run(0 mergedTable ${TOOL} merge ${dir}/shard-2.json ${dir}/shard-1.json)
    expect_equal("tables" "${table}" "${mergedTable}")
    # A level in two files, and a line that is no report, are refused.
    run(1 twice ${TOOL} merge ${dir}/shard-1.json ${dir}/shard-1.json)
    if(NOT twice_err MATCHES "level 1 \\(player\\) is in both")
      message(FATAL_ERROR "duplicate level not named:\n${twice_err}")
    endif()
    file(WRITE ${dir}/broken.json "{\"level\": 5, \"plays\": 6}\n")
    run(1 broken ${TOOL} merge ${dir}/broken.json)
    if(NOT broken_err MATCHES "broken.json, line 1: a report line has exactly the keys")
      message(FATAL_ERROR "broken line not named:\n${broken_err}")
    endif()
  elseif(SCENARIO STREQUAL "slurm")
    # The Slurm array script, run as Slurm runs its two tasks.
    foreach(task 1 2)
      run(0 ignored ${CMAKE_COMMAND} -E env SLURM_ARRAY_TASK_ID=${task} SLURM_ARRAY_TASK_COUNT=2
          SLURM_CPUS_PER_TASK=2 AUTOPLAY=${TOOL} LEVELS=1-4 PLAYS=6 SEED=9 OUT=${dir}
          "EXTRA=--res ${LEVELS}" bash ${SCRIPT})
    endforeach()
    run(0 merged ${TOOL} merge --json ${dir}/shard-1.json ${dir}/shard-2.json)
    expect_equal("merged Slurm shards and the single run" "${single}" "${merged}")
  else()
    message(FATAL_ERROR "unknown SCENARIO '${SCENARIO}'")
  endif()
  file(REMOVE_RECURSE "${dir}")
  return()
endif()

if(NOT TARGET zoppel-autoplay)
  return()
endif()
zoppel_program(_autoplay zoppel-autoplay)
foreach(scenario options jobs progress parallel slurm)
  add_test(NAME autoplay.${scenario}
           COMMAND ${CMAKE_COMMAND} -DSCENARIO=${scenario} -DTOOL=${_autoplay}
                   -DLEVELS=${CMAKE_CURRENT_LIST_DIR}/fixtures/autoplay
                   -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/../scripts/autoplay.sbatch
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR} -P ${CMAKE_CURRENT_LIST_FILE})
endforeach()
