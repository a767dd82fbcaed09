# Archivist runs as a child process, headless or on an X server of the test's own: build it first
# and tell the tests where it is.
add_dependencies(${QLS_TEST_TARGET} Archivist)
target_compile_definitions(${QLS_TEST_TARGET} PRIVATE QLS_ARCHIVIST_PATH="$<TARGET_FILE:Archivist>")
target_sources(${QLS_TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests/core/program/XvfbSession.cpp)
if(NOT TARGET PkgConfig::QLS_TEST_X11)
  pkg_check_modules(QLS_TEST_X11 REQUIRED IMPORTED_TARGET x11 xtst)
endif()
target_link_libraries(${QLS_TEST_TARGET} PRIVATE PkgConfig::QLS_TEST_X11)
