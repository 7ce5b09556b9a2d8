# Every level file the game ships passes the level checker.
file(GLOB SHIPPED_LEVELS CONFIGURE_DEPENDS ${ZOPPEL_ASSET_ROOT}/res/map/MapData_*.json)
add_test(NAME levels.shipped_files_pass_the_checker COMMAND zoppel-level check ${SHIPPED_LEVELS})
