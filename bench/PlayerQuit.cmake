# A benchmark that plays games with the whole player (bench/PlayerQuit.h): the player is built
# first and found at QLS_BENCH_PLAYER.
add_dependencies(${QLS_BENCH_TARGET} QlsPlayer)
target_compile_definitions(${QLS_BENCH_TARGET} PRIVATE QLS_BENCH_PLAYER="$<TARGET_FILE:QlsPlayer>")
target_link_libraries(${QLS_BENCH_TARGET} PRIVATE platform)
