# Cell pictures and layer turns through the layer manager (no window).
target_link_libraries(${QLS_BENCH_TARGET} PRIVATE layers script graphics foundation platform)
