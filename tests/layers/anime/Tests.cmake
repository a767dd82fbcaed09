# Every report of this program goes to a stand-in debug window, never a real one.
target_sources(${QLS_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/ReportCapture.cpp)
