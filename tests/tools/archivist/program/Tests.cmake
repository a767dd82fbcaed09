# Archivist runs as a child process, headless or on an X server of the test's own.
qls_test_starts_tool(${QLS_TEST_TARGET} Archivist QLS_ARCHIVIST_PATH)
