target_link_libraries(${QLS_BENCH_TARGET} PRIVATE layers)
