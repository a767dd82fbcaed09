# The settings file operations and the player settings that use them.
target_link_libraries(${QLS_BENCH_TARGET} PRIVATE core foundation platform)
