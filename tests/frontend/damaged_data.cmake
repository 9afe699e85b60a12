# Damaged game data named on screen: at the start of a battle and on the difficulty choice
# (unit), and at launch, where the game stops on a notice (its own program: the launch tables
# are read once per process).
ts_add_gtest(frontend_damaged_data_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_damaged_data.cpp
  LIBS game SQLite::SQLite3)

ts_add_gtest(frontend_damaged_launch_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_damaged_launch.cpp
  LIBS game SQLite::SQLite3)
