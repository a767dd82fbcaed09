target_sources(${QLS_TEST_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/ReportCapture.cpp)
