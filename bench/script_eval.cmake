target_link_libraries(${QLS_BENCH_TARGET} PRIVATE script)
# Allocations are counted by replacing the global operator new, which the
# small-block pool owns when it is on: count them in a build without the pool.
if(NOT QLS_SMALL_BLOCK_POOL)
  target_compile_definitions(${QLS_BENCH_TARGET} PRIVATE QLS_BENCH_COUNT_ALLOCATIONS)
endif()
