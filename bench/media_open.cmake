# Opens of movies and sounds through the media library, the clips made by the movie writer.
target_link_libraries(${QLS_BENCH_TARGET} PRIVATE platform)
