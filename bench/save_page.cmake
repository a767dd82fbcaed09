# The save/load page through its cell control (no window).
# The page definition comes from the tests' support (support/SavePageLines.h).
target_link_libraries(${QLS_BENCH_TARGET} PRIVATE text layers script graphics foundation platform)
target_include_directories(${QLS_BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
