# How the choice screens look: drawn boxes and headless frames (saved under the build tree).
ts_add_gtest(frontend_screens_look_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_screens_look.cpp
  LIBS game SQLite::SQLite3 SDL2_image::SDL2_image)
target_compile_definitions(frontend_screens_look_tests PRIVATE
  TS_SCREENS_SHOTS="${CMAKE_CURRENT_BINARY_DIR}/screens-shots")
