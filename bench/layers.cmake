# The layer drawing against pixman OVER on the same pictures.
pkg_check_modules(QLS_BENCH_PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_link_libraries(${QLS_BENCH_TARGET} PRIVATE layers PkgConfig::QLS_BENCH_PIXMAN)
