# Process-exit checks: programs whose test is that they end cleanly (exit code
# 0 and, in the sanitizer builds, no report) while the detached clock thread
# still runs.
if(TARGET zoppel_game)
  add_executable(clock_thread_at_exit ${CMAKE_CURRENT_LIST_DIR}/exit/ClockThreadAtExit.cpp)
  target_link_libraries(clock_thread_at_exit PRIVATE zoppel_game)
  add_test(NAME exit.clock_thread_at_exit COMMAND clock_thread_at_exit)
  set_tests_properties(exit.clock_thread_at_exit PROPERTIES TIMEOUT 60)
endif()
