# Towers I: tower base, registry, bullet base, effects on towers, the build and
# upgrade/sale menus and the glue tower.
ts_add_gtest(battle_tower_registry LABEL unit
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_tower_registry.cpp
  LIBS game)
# The bullet table loads once per process: each table has its own program.
ts_add_gtest(battle_bullet_attack LABEL unit
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_bullet_attack.cpp
  LIBS game)
ts_add_gtest(battle_bullet_attack_empty LABEL unit
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_bullet_attack_empty.cpp
  LIBS game)
ts_add_gtest(battle_towers LABEL integration
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_towers_battle.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_tower_menus.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_yujingping.cpp
  LIBS game)
