# The Ogg Vorbis fixtures are encoded by the test itself; the compressed ones come from
# tests/platform/codec/fixtures.
pkg_check_modules(QLS_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
target_link_libraries(${QLS_TEST_TARGET} PRIVATE PkgConfig::QLS_VORBISENC)
target_compile_definitions(${QLS_TEST_TARGET} PRIVATE
  QLS_CODEC_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/platform/codec/fixtures")
