# A won battle's save killed at random moments: a helper process that saves wins in a loop and
# the integration test that kills it (TS_SAVE_KILLS kills, 40 by default).
add_executable(progress_save_child ${CMAKE_CURRENT_SOURCE_DIR}/progress_save_child.cpp)
target_link_libraries(progress_save_child PRIVATE game ts_warnings)

ts_add_gtest(frontend_progress_kill_tests LABEL integration
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_progress_kill.cpp
  LIBS game SQLite::SQLite3)
target_compile_definitions(frontend_progress_kill_tests PRIVATE TS_SAVE_CHILD="$<TARGET_FILE:progress_save_child>")
add_dependencies(frontend_progress_kill_tests progress_save_child)
