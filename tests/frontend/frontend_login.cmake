# The account screens: text fields, credential stores (unit), and the login screen with its
# dialogs against the local game server and a scripted peer (integration). The secret-service
# cases need the private session bus below and are registered only there.
ts_add_gtest(frontend_login_unit_tests LABEL unit FILTER "-SecretServiceTest.*:SecretServiceLocked.*"
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_login_textfields.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_credential_store.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_gateway_scheme.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_login_dialogs.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/test_login_look.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/LoginTestKit.cpp
          ${CMAKE_SOURCE_DIR}/tests/net/NetTestKit.cpp
  LIBS game)
target_include_directories(frontend_login_unit_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/net)

# The secret-service cases under a private session bus with a throwaway, unlocked keyring.
# The home lies deeper than a Unix socket path may reach (107 bytes) wherever the build tree
# is: the keyring's socket must not depend on it (the script gives it a short runtime folder).
find_program(TS_DBUS_RUN_SESSION dbus-run-session)
find_program(TS_GNOME_KEYRING gnome-keyring-daemon)
if(TS_DBUS_RUN_SESSION AND TS_GNOME_KEYRING)
  set(TS_SECRET_HOME
      ${CMAKE_CURRENT_BINARY_DIR}/secret-home/a-home-deeper-than-a-socket-path-may-reach/so-the-keyring-binds-nothing-here)
  add_test(NAME frontend_login_secret_service
    COMMAND ${CMAKE_COMMAND} -E env --unset=DBUS_SESSION_BUS_ADDRESS --unset=XDG_RUNTIME_DIR
            HOME=${TS_SECRET_HOME}
            XDG_DATA_HOME=${TS_SECRET_HOME}/data
            XDG_CONFIG_HOME=${TS_SECRET_HOME}/config
            XDG_CACHE_HOME=${TS_SECRET_HOME}/cache
            SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
            sh ${CMAKE_CURRENT_SOURCE_DIR}/run_secret_service.sh ${TS_DBUS_RUN_SESSION}
            $<TARGET_FILE:frontend_login_unit_tests>)
  set_tests_properties(frontend_login_secret_service PROPERTIES LABELS "secret-service;integration" TIMEOUT 120)
endif()

if(TARGET tangseng-server)
  ts_add_gtest(frontend_login_integration_tests LABEL integration
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/test_login_scene.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/test_register_layer.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/LoginTestKit.cpp
            ${CMAKE_SOURCE_DIR}/tests/net/NetTestKit.cpp
    LIBS game ts_server_testkit)
  target_include_directories(frontend_login_integration_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/net)
  add_dependencies(frontend_login_integration_tests tangseng-server)
endif()
