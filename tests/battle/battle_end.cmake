# Battle III: the pause menu and the battle-end panel (saves, unlocks, upload, routes).
ts_add_gtest(battle_end LABEL integration
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_battle_end.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_pause_menu.cpp
          ${CMAKE_SOURCE_DIR}/tests/net/NetTestKit.cpp
  LIBS game SQLite::SQLite3)
target_include_directories(battle_end PRIVATE ${CMAKE_SOURCE_DIR}/tests/net)
# Seeded battles driving the menu's and the panel's buttons; run it under the asan preset too.
ts_add_gtest(battle_end_soak LABEL integration
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_pause_soak.cpp
          ${CMAKE_SOURCE_DIR}/tests/net/NetTestKit.cpp
  LIBS game SQLite::SQLite3)
target_include_directories(battle_end_soak PRIVATE ${CMAKE_SOURCE_DIR}/tests/net)
