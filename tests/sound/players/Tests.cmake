# The music tests encode their Ogg Vorbis pieces themselves.
pkg_check_modules(QLS_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
target_link_libraries(${QLS_TEST_TARGET} PRIVATE PkgConfig::QLS_VORBISENC)
