# The game scope's load and the save slots' load through the game system (no window).
target_link_libraries(${QLS_BENCH_TARGET} PRIVATE core text layers sound script graphics foundation platform)
