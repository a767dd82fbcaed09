# The blit routines against the row copy floor, pixman and SDL's software blitter (through the
# reference wrapper in platform/reference/).
pkg_check_modules(QLS_BENCH_PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(${QLS_BENCH_TARGET} PRIVATE graphics platform PkgConfig::QLS_BENCH_PIXMAN)
