# Command-line tests of the runner: relative and missing folders, the fresh
# save folder of a run without --data, reading commands through a pipe line by
# line (`quit` ending the run at once), an endless line, and two games on one
# save folder. Each case of
# tests/runner/runner_cli.py is one test.
find_package(Python3 COMPONENTS Interpreter)
if(TARGET zoppel-sim AND Python3_Interpreter_FOUND)
  zoppel_program(_sim zoppel-sim)
  foreach(case relative_folders missing_folders fresh_data_folder pipe_line_by_line
               syntax_checked_first_only_in_files two_games_one_folder quit_through_a_pipe endless_line)
    add_test(NAME runner.${case}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/runner/runner_cli.py
                     ${_sim} ${case})
    set_tests_properties(runner.${case} PROPERTIES TIMEOUT 180)
  endforeach()
endif()

# The runner's command table, its documentation and its script lines.
if(TARGET zoppel_runner)
  zoppel_test_binary(runner_tests runner zoppel_runner)
endif()
