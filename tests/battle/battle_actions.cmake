# Battle II: treasures, the flying coins, the tool bar's buttons, restart and the
# first-battle tutorial.
ts_add_gtest(battle_treasure_gold LABEL unit
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_treasure.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_gold_effects.cpp
  LIBS game)
ts_add_gtest(battle_actions LABEL integration
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_battle_actions.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_battle_actions_towers.cpp
  LIBS game)
# Seeded battles with random touches; run it under the asan preset as well.
ts_add_gtest(battle_soak LABEL integration
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_battle_soak.cpp
  LIBS game)
