# AlphaPair runs as a child process, headless or on an X server of the test's own.
qls_test_starts_tool(${QLS_TEST_TARGET} AlphaPair QLS_ALPHAPAIR_PATH)
