# Battle core: enemies, effects, targets and the battle clock.
ts_add_gtest(battle_enemy_units LABEL unit
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_enemy_units.cpp ${CMAKE_CURRENT_SOURCE_DIR}/test_enemy_walk.cpp
  LIBS game)
ts_add_gtest(battle_core_scene LABEL integration
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_battle_clock.cpp ${CMAKE_CURRENT_SOURCE_DIR}/test_battle_setup.cpp
  LIBS game)
