# How the pause menu and the battle-end panel look (frames saved under the build tree).
ts_add_gtest(battle_panels_look LABEL unit
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_battle_panels_look.cpp
          ${CMAKE_SOURCE_DIR}/tests/net/NetTestKit.cpp
  LIBS game SQLite::SQLite3 SDL2_image::SDL2_image)
target_include_directories(battle_panels_look PRIVATE ${CMAKE_SOURCE_DIR}/tests/net)
target_compile_definitions(battle_panels_look PRIVATE TS_PANELS_SHOTS="${CMAKE_CURRENT_BINARY_DIR}/panels-shots")
