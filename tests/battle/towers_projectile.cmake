# Towers II: the projectile and splash towers (101, 104, 105, 107, 109, 111, 112, 113,
# 115, 116, 117) and their bullets.
ts_add_gtest(battle_towers_projectile LABEL integration
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_projectile_flights.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_huojianqiang.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_point_hits.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_bursts.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_projectile_display.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_projectile_live.cpp
  LIBS game)
