# Launch, intro pages and the window lifecycle (the application shell of the game).
ts_add_gtest(frontend_shell_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_shell_launch.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_shell_intro.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_shell_lifecycle.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_shell_registries.cpp
          ${CMAKE_SOURCE_DIR}/tests/net/NetTestKit.cpp
  LIBS game)
target_include_directories(frontend_shell_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/net)

# The desktop loop ends SDL when it returns, so its case runs in a program of its own.
ts_add_gtest(frontend_shell_loop_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_shell_desktop_loop.cpp
  LIBS game)

# The whole journey against the real game server, run as a child process on a free port.
if(TARGET tangseng-server)
  ts_add_gtest(frontend_journey_tests LABEL integration
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_shell_journey.cpp
            ${CMAKE_SOURCE_DIR}/tests/net/NetTestKit.cpp
    LIBS game ts_server_testkit)
  target_include_directories(frontend_journey_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/net)
  add_dependencies(frontend_journey_tests tangseng-server)
endif()

# The same journey in the game's real window under a virtual display (label "window").
if(TARGET tangseng-server)
  add_executable(frontend_window_journey ${CMAKE_CURRENT_SOURCE_DIR}/test_shell_window_journey.cpp)
  target_link_libraries(frontend_window_journey PRIVATE game ts_server_testkit ts_test_helpers SDL2_image::SDL2_image ts_warnings)
  target_compile_definitions(frontend_window_journey PRIVATE TS_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")
  add_dependencies(frontend_window_journey tangseng-server)
  add_test(NAME frontend_window_journey
    COMMAND xvfb-run -a $<TARGET_FILE:frontend_window_journey> ${CMAKE_CURRENT_BINARY_DIR}/journey-screenshots)
  # The X11 client libraries that SDL loads for a real window (and unloads at its end) keep a
  # few allocations that LeakSanitizer cannot attribute; leaks are checked by the headless runs.
  # xvfb-run -a can pick the same display for two runs started at once: one at a time.
  set_tests_properties(frontend_window_journey PROPERTIES LABELS window TIMEOUT 180
    RESOURCE_LOCK xvfb ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# The game program itself starts in a real window, against the settings file given with
# --config, and saves a frame (label "window").
if(TARGET tangseng)
  set(TS_PROGRAM_SHOT ${CMAKE_CURRENT_BINARY_DIR}/program-start.png)
  add_test(NAME tangseng_program_starts
    COMMAND sh -c "rm -f '${TS_PROGRAM_SHOT}' && xvfb-run -a '$<TARGET_FILE:tangseng>' --config conf/server.ini --frames 30 --screenshot '${TS_PROGRAM_SHOT}' && test -s '${TS_PROGRAM_SHOT}'"
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(tangseng_program_starts PROPERTIES LABELS window TIMEOUT 60 RESOURCE_LOCK xvfb
    ENVIRONMENT "XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/program-home;ASAN_OPTIONS=detect_leaks=0")
endif()

# Where the game's data is found: the lookup on scratch folders, and the game program started
# from a folder that holds no data and a copy of it with no data near it (child processes with
# SDL's dummy video driver, which saves the frame a window would show).
ts_add_gtest(frontend_data_root_tests LABEL unit
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_data_root.cpp
  LIBS game)
if(TARGET tangseng)
  ts_add_gtest(frontend_data_root_launch_tests LABEL integration
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_data_root_launch.cpp
    LIBS game)
  target_compile_definitions(frontend_data_root_launch_tests PRIVATE TS_GAME_PROGRAM="$<TARGET_FILE:tangseng>")
  add_dependencies(frontend_data_root_launch_tests tangseng)
endif()
