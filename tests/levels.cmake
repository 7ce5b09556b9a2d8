# Every level file the game ships passes the level checker.
if(TARGET zoppel-level)
  file(GLOB SHIPPED_LEVELS CONFIGURE_DEPENDS ${ZOPPEL_ASSET_ROOT}/res/map/MapData_*.json)
  if(SHIPPED_LEVELS)
    add_test(NAME levels.shipped_files_pass_the_checker COMMAND zoppel-level check ${SHIPPED_LEVELS})
  endif()
endif()
