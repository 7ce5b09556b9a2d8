# Command-line tests of the programs (tests/programs/cli.py): each answers
# --help with its usage and exit code 0, and names an unknown option with exit
# code 2; the desktop game without a display that answers ends at once with
# exit code 3 instead of running unseen, and keeps its progress in the user's
# data folder.
find_package(Python3 COMPONENTS Interpreter)
set(_cli ${CMAKE_CURRENT_LIST_DIR}/programs/cli.py)
foreach(program zoppel zoppel-sim zoppel-demo zoppel-autoplay zoppel-level zoppel-save)
  if(TARGET ${program})
    zoppel_program(_program ${program})
    add_test(NAME programs.${program}_help COMMAND ${Python3_EXECUTABLE} ${_cli} help ${_program})
    add_test(NAME programs.${program}_unknown_option
             COMMAND ${Python3_EXECUTABLE} ${_cli} unknown ${_program})
  endif()
endforeach()
if(TARGET zoppel)
  # In a sanitizer build, D-Bus (which SDL's video start opens) leaks on exit.
  set(_lsan "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/desktop.lsan:print_suppressions=0")
  add_test(NAME programs.zoppel_unreachable_display COMMAND ${Python3_EXECUTABLE} ${_cli} no_display $<TARGET_FILE:zoppel>)
  add_test(NAME programs.zoppel_no_display_named COMMAND ${Python3_EXECUTABLE} ${_cli} none_named $<TARGET_FILE:zoppel>)
  add_test(NAME programs.zoppel_silent_display COMMAND ${Python3_EXECUTABLE} ${_cli} silent_display $<TARGET_FILE:zoppel>)
  if(TARGET zoppel-save)
    zoppel_program(_save zoppel-save)
    add_test(NAME programs.zoppel_save_folder
             COMMAND ${Python3_EXECUTABLE} ${_cli} saves $<TARGET_FILE:zoppel> ${_save})
    set_tests_properties(programs.zoppel_save_folder PROPERTIES ENVIRONMENT "${_lsan}")
    add_test(NAME programs.zoppel_window_close_saves
             COMMAND ${Python3_EXECUTABLE} ${_cli} window_close $<TARGET_FILE:zoppel> ${_save})
    set_tests_properties(programs.zoppel_window_close_saves PROPERTIES ENVIRONMENT "${_lsan}" TIMEOUT 60)
  endif()
  # Two of them pick a free display port: run one at a time, or one may find the
  # other's listener.
  set_tests_properties(programs.zoppel_unreachable_display programs.zoppel_silent_display PROPERTIES
    RESOURCE_LOCK x11_display_port)
  set_tests_properties(programs.zoppel_unreachable_display programs.zoppel_no_display_named
                       programs.zoppel_silent_display PROPERTIES ENVIRONMENT "${_lsan}")
endif()
