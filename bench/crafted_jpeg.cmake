# The picture load into a surface; the crafted files come from the tests' JPEG maker.
target_link_libraries(${QLS_BENCH_TARGET} PRIVATE graphics)
target_include_directories(${QLS_BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
