# The stand-in art in the game's real window under a virtual display (label "window"):
# every enemy type with its health bar, a battle's enemies on the road, every tower type
# turning toward its targets, and the login screen and registration dialog with placeholders
# and typed text; screenshots for a look by eye, saved under the build tree.
if(TARGET tangseng)
  add_executable(art_look_window ${CMAKE_CURRENT_SOURCE_DIR}/test_art_look_window.cpp)
  target_link_libraries(art_look_window PRIVATE game ts_test_helpers ts_warnings)
  target_compile_definitions(art_look_window PRIVATE TS_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")
  foreach(look 1001 towers login)
    add_test(NAME art_look_window_${look}
      COMMAND xvfb-run -a $<TARGET_FILE:art_look_window> ${CMAKE_CURRENT_BINARY_DIR}/art-look ${look})
    # One virtual display at a time (xvfb-run -a can pick the same one for two runs).
    set_tests_properties(art_look_window_${look} PROPERTIES LABELS window TIMEOUT 120
      RESOURCE_LOCK xvfb ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endforeach()
endif()
