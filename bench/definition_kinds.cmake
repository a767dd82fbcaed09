# Every content kind's definition load through its content (no window). The letter measurer and
# the save page's lines come from the tests' support.
target_link_libraries(${QLS_BENCH_TARGET} PRIVATE text layers script graphics foundation platform)
target_include_directories(${QLS_BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
