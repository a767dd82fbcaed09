# Archivist runs as a child process, headless or on an X server of the test's own.
qls_test_starts_tool(${QLS_TEST_TARGET} Archivist QLS_ARCHIVIST_PATH)
# A folder whose listing fails midway (tests/support/FailingListing.c, preloaded into Archivist;
# built without the sanitizers, which Archivist brings).
qls_test_preload_shim(${QLS_TEST_TARGET} qls_test_failing_listing FailingListing.c QLS_TEST_FAILING_LISTING)
