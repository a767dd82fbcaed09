# Archivist runs as a child process, headless or on an X server of the test's own.
qls_test_starts_tool(${QLS_TEST_TARGET} Archivist QLS_ARCHIVIST_PATH)
# A folder whose listing fails midway (tests/support/FailingListing.c, preloaded into Archivist;
# built without the sanitizers, which Archivist brings).
add_library(qls_test_failing_listing MODULE ${CMAKE_SOURCE_DIR}/tests/support/FailingListing.c)
target_compile_options(qls_test_failing_listing PRIVATE -fno-sanitize=all)
target_link_options(qls_test_failing_listing PRIVATE -fno-sanitize=all)
target_link_libraries(qls_test_failing_listing PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(${QLS_TEST_TARGET} qls_test_failing_listing)
target_compile_definitions(${QLS_TEST_TARGET} PRIVATE QLS_TEST_FAILING_LISTING="$<TARGET_FILE:qls_test_failing_listing>")
