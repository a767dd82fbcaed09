# Surface blocks of the graphics folder and the pages they are mapped from.
target_link_libraries(${QLS_BENCH_TARGET} PRIVATE graphics foundation platform)
