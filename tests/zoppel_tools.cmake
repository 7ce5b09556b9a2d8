# Command-line tests of the designer tools zoppel-level and zoppel-save.
#
# Included by tests/CMakeLists.txt it registers the tests; run with
# `cmake -P` it is the test driver itself: it runs one tool and checks the
# exit code and that every expected text occurs in the output (with ORDERED,
# in that order).

if(CMAKE_SCRIPT_MODE_FILE)
  # Driver mode. EXPECT is a list of literal texts separated by "@@".
  function(run_and_check expected_code expect)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT code STREQUAL "${expected_code}")
      message(FATAL_ERROR "exit code ${code}, expected ${expected_code}: ${ARGN}\n${out}${err}")
    endif()
    if(expect)
      string(REPLACE "@@" ";" texts "${expect}")
      set(rest "${out}")
      foreach(text IN LISTS texts)
        string(FIND "${rest}" "${text}" at)
        if(at EQUAL -1)
          set(where "")
          if(ORDERED)
            set(where " (after the texts before it)")
          endif()
          message(FATAL_ERROR "missing from the output of ${ARGN}${where}:\n  ${text}\noutput:\n${out}${err}")
        endif()
        if(ORDERED)
          string(LENGTH "${text}" length)
          math(EXPR at "${at} + ${length}")
          string(SUBSTRING "${rest}" ${at} -1 rest)
        endif()
      endforeach()
    endif()
  endfunction()

  if(SCENARIO STREQUAL "run")
    string(REPLACE "@@" ";" args "${ARGS}")
    run_and_check(${CODE} "${EXPECT}" ${TOOL} ${args})
  elseif(SCENARIO STREQUAL "png")
    # A generated level drawn with the game's pictures: a 720 x 720 PNG.
    set(level "${WORK}/zoppel-level-png-test.json")
    set(png "${WORK}/zoppel-level-png-test.png")
    file(REMOVE "${png}")
    run_and_check(0 "" ${TOOL} generate --seed 4 --obstacle ice:4 --overlay bubble:4 --overlay lock:2 -o ${level})
    run_and_check(0 "board drawn into ${png}" ${TOOL} show ${level} --png ${png})
    file(READ "${png}" header LIMIT 24 HEX)
    if(NOT header MATCHES "^89504e47.*49484452000002d0000002d0$")
      message(FATAL_ERROR "not a 720 x 720 PNG: ${header}")
    endif()
    run_and_check(1 "error: cannot write" ${TOOL} show ${level} --png ${WORK}/no-such-folder/board.png)
  elseif(SCENARIO STREQUAL "save")
    set(dir "${WORK}/zoppel-save-test")
    file(REMOVE_RECURSE "${dir}")
    file(MAKE_DIRECTORY "${dir}")
    run_and_check(0 "\"present\": false,@@\"expectedSize\": 3697@@\"expectedSize\": 16000" ${TOOL} dump ${dir})
    run_and_check(0 "wrote ${dir}/engine_ui_rms_db@@wrote ${dir}/engine_ui_rms_v2_db" ${TOOL} new ${dir})
    file(SIZE "${dir}/engine_ui_rms_db" main_size)
    file(SIZE "${dir}/engine_ui_rms_v2_db" v2_size)
    if(NOT main_size EQUAL 3697 OR NOT v2_size EQUAL 16000)
      message(FATAL_ERROR "new files are ${main_size} and ${v2_size} bytes")
    endif()
    # Existing progress is not replaced without --force.
    run_and_check(1 "" ${TOOL} new ${dir})
    run_and_check(0 "" ${TOOL} new ${dir} --force)
    run_and_check(0 "\"size\": 3697,@@\"sizeNote\": \"complete\"@@\"HpNum\": 5,@@\"onLineSecond\": 300,@@\"curCoin\": 1000,@@\"curBtToolNum\": [-1, -1, -1, -1, -1],@@\"equipBoxInfo\": [-1, -1, -2]@@\"isBoxOpen\": false,@@\"reservedNonZero\": 0"
                  ${TOOL} dump ${dir})
    # A short main file: 28 bytes of 'A' give teachIndex 0x41414141 and zeros after.
    file(WRITE "${dir}/engine_ui_rms_db" "AAAAAAAAAAAAAAAAAAAAAAAAAAAA")
    run_and_check(0 "\"size\": 28,@@short: every value past byte 28 reads as 0@@\"teachIndex\": 1094795585,@@\"HpNum\": 0,@@\"equipBoxInfo\": [0, 0, 0]"
                  ${TOOL} dump ${dir})
    # A folder or a FIFO in a file's place is reported, never read or waited for.
    file(REMOVE "${dir}/engine_ui_rms_db")
    file(MAKE_DIRECTORY "${dir}/engine_ui_rms_db")
    execute_process(COMMAND mkfifo "${dir}/engine_ui_rms_v2_db.fifo")
    file(REMOVE "${dir}/engine_ui_rms_v2_db")
    file(RENAME "${dir}/engine_ui_rms_v2_db.fifo" "${dir}/engine_ui_rms_v2_db")
    run_and_check(0 "\"readable\": false,@@\"error\": \"not a regular file\"" ${TOOL} dump ${dir})
    run_and_check(1 "" ${TOOL} dump ${dir}/no-such-folder)
    file(REMOVE_RECURSE "${dir}")
  else()
    message(FATAL_ERROR "unknown SCENARIO '${SCENARIO}'")
  endif()
  return()
endif()

# Registration mode.

set(_levels ${CMAKE_CURRENT_LIST_DIR}/fixtures/levels)
set(_driver ${CMAKE_CURRENT_LIST_FILE})

function(zoppel_tool_test name tool code expect)
  string(REPLACE ";" "@@" args "${ARGN}")
  zoppel_program(program ${tool})
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -DSCENARIO=run -DTOOL=${program} -DCODE=${code}
                   "-DEXPECT=${expect}" "-DARGS=${args}" -DORDERED=${_ordered} -P ${_driver})
endfunction()

# The texts of these tests come in this order: each file's findings before its verdict.
set(_ordered ON)
zoppel_tool_test(zoppel_level.check_valid zoppel-level 0
  "valid_basic.json: ok@@valid_jewels_no_refill.json: warning: no refill colour@@valid_jewels_no_refill.json: ok, 1 warning@@valid_warnings.json: warning: goal slot 2: kind 17 (ice cube) asks for 0: met from the start@@valid_warnings.json: ok, 1 warning"
  check ${_levels}/valid_basic.json ${_levels}/valid_jewels_no_refill.json ${_levels}/valid_warnings.json)
# A goal in two slots: both count every clear, so the HUD shows one goal twice.
zoppel_tool_test(zoppel_level.check_duplicate_goal zoppel-level 0
  "valid_duplicate_goal.json: warning: goal slot 2: kind 1 (vermillion heart) is also the goal of slot 0: the goal shows twice and one clear counts for both@@valid_duplicate_goal.json: ok, 1 warning"
  check ${_levels}/valid_duplicate_goal.json)
# Goals that can never be met or counted are errors: the level fails.
zoppel_tool_test(zoppel_level.check_unwinnable_goals zoppel-level 1
  "unwinnable_goals.json: error: goal slot 0: kind 24 (stone with a vermillion heart) is never counted: clearing it counts as kind 23 (grey stone)@@unwinnable_goals.json: error: goal slot 1: kind 30 (acorn) can never be met@@unwinnable_goals.json: error: goal slot 2 is empty but asks for 5@@unwinnable_goals.json: failed, 3 errors"
  check ${_levels}/unwinnable_goals.json)
zoppel_tool_test(zoppel_level.check_unknown_overlays zoppel-level 1
  "bad_overlay_3.json: error: row 1, column 2: cell code 3004 has add-id 3, no overlay of the game@@; 1 more cell(s) too@@bad_overlay_3.json: error: row 1, column 8: cell code 7001 has add-id 7@@bad_overlay_3.json: failed, 2 errors"
  check ${_levels}/bad_overlay_3.json)
# Several files, one of them broken: each one shown, exit code 1.
zoppel_tool_test(zoppel_level.show_several zoppel-level 1
  "file: ${_levels}/valid_basic.json@@bad_root_object.json: error: the root is an object@@file: ${_levels}/valid_warnings.json@@slot 2: 0 x kind 17 (ice cube)"
  show ${_levels}/valid_basic.json ${_levels}/bad_root_object.json ${_levels}/valid_warnings.json)
set(_ordered OFF)
zoppel_tool_test(zoppel_level.check_unknown_option zoppel-level 2 "" check --strict ${_levels}/valid_basic.json)

# Each broken fixture: exit code 1 and its first fault named.
set(_broken
  "bad_not_json|not valid JSON at line 2, column 1: Invalid value."
  "bad_json_missing_comma|not valid JSON at line 6, column 15: Missing a comma or"
  "bad_no_steps|steps is 0: the level is lost before the first move"
  "bad_root_object|the root is an object, not an array"
  "bad_11_entries|the root array holds 11 entries, 12 expected"
  "bad_13_entries|the root array holds 13 entries, 12 expected"
  "bad_goal_row_short|entry 1 (goal row) holds 8 values, 9 expected"
  "bad_goal_row_float|entry 1 (goal row), index 2: 1.5 is not a 32-bit integer"
  "bad_colour_row_not_array|entry 2 (colour row) is a number (3), not an array of 9 integers"
  "bad_board_row_long|entry 7 (board row 4) holds 10 values, 9 expected"
  "bad_board_cell_string|entry 5 (board row 2), index 3:"
  "bad_cell_not_32bit|entry 6 (board row 3), index 6: 3000000000 is not a 32-bit integer"
  "bad_cell_colour_51|entry 9 (board row 6), column 7: cell code 51 has colour id 51, outside 0 to 50"
  "bad_cell_1051|entry 4 (board row 1), column 0: cell code 1051 has colour id 51, outside 0 to 50"
  "bad_cell_negative|entry 11 (board row 8), column 8: cell code -2 is negative and not -1"
  "bad_goal_kind_int_min|entry 1 (goal row), index 5: goal kind -2147483648 is no kind"
  "bad_goal_kind_51|entry 1 (goal row), index 5: goal kind 51 is no kind")
foreach(_case IN LISTS _broken)
  string(REPLACE "|" ";" _parts "${_case}")
  list(GET _parts 0 _file)
  list(GET _parts 1 _fault)
  zoppel_tool_test(zoppel_level.check_${_file} zoppel-level 1 "${_file}.json: error: ${_fault}"
    check ${_levels}/${_file}.json)
endforeach()

# One bad file among good ones fails the run, and the good ones are still reported.
zoppel_tool_test(zoppel_level.check_mixed zoppel-level 1
  "valid_basic.json: ok@@bad_cell_negative.json: error:@@valid_warnings.json: ok"
  check ${_levels}/valid_basic.json ${_levels}/bad_cell_negative.json ${_levels}/valid_warnings.json)
zoppel_tool_test(zoppel_level.check_missing_file zoppel-level 1 "no_such_level.json: error: the file cannot be read"
  check ${_levels}/no_such_level.json)
# Special files are refused at once: the zero device is not read until memory
# runs out (a FIFO is covered by the engine's file tests).
zoppel_tool_test(zoppel_level.check_zero_device zoppel-level 1
  "/dev/zero: error: the file cannot be read: not a regular file" check /dev/zero)

zoppel_tool_test(zoppel_level.show zoppel-level 0
  "steps: 25@@slot 0: 20 x kind 1 (vermillion heart)@@slot 1: 6 x kind -1 (bubble)@@slot 3: empty@@colour list: 1 2 3 4@@change list: 1 10 24 2 11 25 3 12 26 4 13 27 7 8 9 16 18@@  0:     ##     1@@  2:      2  1005  1005@@  6:      1     2  2017     4     .@@17 ice cube@@bubbles x 5@@locks x 4"
  show ${_levels}/valid_basic.json)
zoppel_tool_test(zoppel_level.show_broken zoppel-level 1 "error: the root is an object" show ${_levels}/bad_root_object.json)

# generate: the goals it counts and the checker's verdict on what it writes.
zoppel_tool_test(zoppel_level.generate zoppel-level 0
  "[7],@@[22, 17, 6, -1, 8, 1, 20, 0, 0],@@[1, 2, 3, 4, 5, 0, 0, 0, 0],"
  generate --seed 3 --number 7 --colours 5 --shape ring --obstacle ice:6@bottom --overlay bubble:8
  --goal ice --goal bubble --goal colour1:20 --steps 22)
# The same level with its colours relabelled: colour 1 is written as 4, 5 as 3.
zoppel_tool_test(zoppel_level.generate_colour_map zoppel-level 0
  "[7],@@[22, 17, 6, -1, 8, 4, 20, 0, 0],@@[4, 6, 1, 5, 3, 0, 0, 0, 0],"
  generate --seed 3 --number 7 --colours 5 --shape ring --obstacle ice:6@bottom --overlay bubble:8
  --goal ice --goal bubble --goal colour1:20 --steps 22 --colour-map 4,6,1,5,3,2)
zoppel_tool_test(zoppel_level.generate_unknown_kind zoppel-level 1 ""
  generate --obstacle lava:2)
zoppel_tool_test(zoppel_level.generate_bad_option zoppel-level 2 "" generate --steps many)
zoppel_tool_test(zoppel_level.generate_help zoppel-level 0 "--obstacle K:N[@R]@@regions:" generate --help)
if(TARGET engine_sdl)  # boards are drawn on the desktop backend's canvas
  add_test(NAME zoppel_level.show_png
           COMMAND ${CMAKE_COMMAND} -DSCENARIO=png -DTOOL=$<TARGET_FILE:zoppel-level>
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR} -P ${_driver})
endif()

zoppel_program(_save zoppel-save)
add_test(NAME zoppel_save.dump_and_new
         COMMAND ${CMAKE_COMMAND} -DSCENARIO=save -DTOOL=${_save}
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR} -P ${_driver})
