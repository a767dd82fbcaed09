target_compile_definitions(${QLS_TEST_TARGET} PRIVATE
  QLS_CODEC_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/platform/codec/fixtures")
