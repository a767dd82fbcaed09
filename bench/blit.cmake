# The blit routines against the row copy floor, pixman and SDL's software blitter (a small
# reference wrapper kept here with the benchmark, which alone uses it).
pkg_check_modules(QLS_BENCH_PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
target_sources(${QLS_BENCH_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/reference/SdlReferenceBlit.cpp)
target_include_directories(${QLS_BENCH_TARGET} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(${QLS_BENCH_TARGET} PRIVATE graphics PkgConfig::QLS_BENCH_PIXMAN PkgConfig::QLS_SDL2)
