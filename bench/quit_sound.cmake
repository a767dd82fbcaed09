# Quits while the player opens its music: the whole player on generated games, some from a slow
# disk (tests/support/SlowDisk.c, preloaded), and the Ogg reader's open of a chain in process.
include(${CMAKE_CURRENT_LIST_DIR}/PlayerQuit.cmake)
add_library(qls_bench_slow_disk MODULE ${CMAKE_SOURCE_DIR}/tests/support/SlowDisk.c)
target_link_libraries(qls_bench_slow_disk PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(${QLS_BENCH_TARGET} qls_bench_slow_disk)
target_compile_definitions(${QLS_BENCH_TARGET} PRIVATE QLS_BENCH_SLOW_DISK="$<TARGET_FILE:qls_bench_slow_disk>")
pkg_check_modules(QLS_BENCH_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
target_link_libraries(${QLS_BENCH_TARGET} PRIVATE sound PkgConfig::QLS_BENCH_VORBISENC)
