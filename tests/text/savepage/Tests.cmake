# Every report of this program goes to a stand-in debug window, never a real one.
target_link_libraries(${QLS_TEST_TARGET} PRIVATE qls_test_report_capture)
