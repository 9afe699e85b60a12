# Level sweep: the scripted player wins every level of chapter 1 on difficulty 1.
ts_add_gtest(battle_level_sweep LABEL integration TIMEOUT 300
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_level_sweep.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ScriptedPlayer.cpp
  LIBS game)
