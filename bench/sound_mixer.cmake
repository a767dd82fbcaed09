# The mixer, and the MP3 and ADPCM decoders on the codec test fixtures.
target_link_libraries(${QLS_BENCH_TARGET} PRIVATE sound platform)
target_compile_definitions(${QLS_BENCH_TARGET} PRIVATE
  QLS_CODEC_FIXTURES="${CMAKE_SOURCE_DIR}/tests/platform/codec/fixtures")
