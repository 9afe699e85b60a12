# Towers III: the beam (103, 108), arrow (106), fan (114), pulse (110) and support (118)
# towers with their bullets.
ts_add_gtest(battle_geometry_towers LABEL integration
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_geometry_beams.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_geometry_piercers.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_geometry_pulse.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_geometry_support.cpp
  LIBS game)
# Changes an enhance row of the shipped tables: a program of its own.
ts_add_gtest(battle_geometry_bonus LABEL integration
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_geometry_buff.cpp
  LIBS game)
