# The whole program runs as a child process: build it first and tell the tests where it is.
add_dependencies(${QLS_TEST_TARGET} QlsPlayer)
target_compile_definitions(${QLS_TEST_TARGET} PRIVATE
  QLS_PLAYER_PATH="$<TARGET_FILE:QlsPlayer>"
  QLS_SOURCE_FOLDER="${CMAKE_SOURCE_DIR}"
  QLS_SAMPLE_FOLDER="${CMAKE_SOURCE_DIR}/samples/Sample"
  QLS_NOVEL_SAMPLE_FOLDER="${CMAKE_SOURCE_DIR}/samples/Novel"
  QLS_SOUND_SAMPLE_FOLDER="${CMAKE_SOURCE_DIR}/samples/Sound")
# The real-display tests drive an X server of their own as a user would (Xlib and XTest).
pkg_check_modules(QLS_TEST_X11 REQUIRED IMPORTED_TARGET x11 xtst)
target_link_libraries(${QLS_TEST_TARGET} PRIVATE PkgConfig::QLS_TEST_X11)
