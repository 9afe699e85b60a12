# The sweep's stronger player on a few levels (the full sweep is the build target sweep_strong).
ts_add_gtest(battle_strong_player LABEL integration TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_strong_player.cpp ${CMAKE_CURRENT_SOURCE_DIR}/test_map_top_row.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ScriptedPlayer.cpp
          ${CMAKE_SOURCE_DIR}/tools/sweep/StrongPlayer.cpp
  LIBS game)
target_include_directories(battle_strong_player PRIVATE ${CMAKE_SOURCE_DIR}/tools/sweep ${CMAKE_CURRENT_SOURCE_DIR})
