# The blit routines against the row copy floor, pixman and SDL's software blitter.
pkg_check_modules(QLS_BENCH_BLIT REQUIRED IMPORTED_TARGET pixman-1 sdl2)
target_link_libraries(${QLS_BENCH_TARGET} PRIVATE graphics PkgConfig::QLS_BENCH_BLIT)
