# The save/load page through its cell control (no window).
target_link_libraries(${QLS_BENCH_TARGET} PRIVATE text layers script graphics foundation platform)
