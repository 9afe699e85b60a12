# The progress store and the level-choice screens: difficulty, big-level map, little-level list
# and tower choice (unit), and the difficulty screen's points call against a scripted peer on
# 127.0.0.1 (integration).
ts_add_gtest(frontend_choice_store_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_progress_store.cpp
  LIBS game SQLite::SQLite3)

ts_add_gtest(frontend_choice_screen_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_choice_screens.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_tower_choice.cpp
  LIBS game SQLite::SQLite3)

ts_add_gtest(frontend_choice_score_tests LABEL integration
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_choice_score.cpp
          ${CMAKE_SOURCE_DIR}/tests/net/NetTestKit.cpp
  LIBS game SQLite::SQLite3)
target_include_directories(frontend_choice_score_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/net)
if(TARGET tangseng-server)
  target_link_libraries(frontend_choice_score_tests PRIVATE ts_server_testkit)
  target_compile_definitions(frontend_choice_score_tests PRIVATE TS_HAVE_GAME_SERVER=1)
  add_dependencies(frontend_choice_score_tests tangseng-server)
endif()
