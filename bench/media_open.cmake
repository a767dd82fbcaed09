# Opens of movies and sounds through the media library, the clips made by the movie writer and by
# the ffmpeg program (Debian's ffmpeg), the busy files by tests/support/HostileMediaFiles.h.
target_link_libraries(${QLS_BENCH_TARGET} PRIVATE platform)
target_include_directories(${QLS_BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
