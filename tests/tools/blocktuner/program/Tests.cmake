# BlockTuner runs as a child process, as a user starts it from a terminal.
qls_test_starts_tool(${QLS_TEST_TARGET} BlockTuner QLS_BLOCKTUNER_PATH)
