target_link_libraries(${QLS_BENCH_TARGET} PRIVATE layers)
# The idle game core comes from the tests' support (support/IdleSystemCore.h).
target_include_directories(${QLS_BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
