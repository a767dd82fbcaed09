# The Ogg Vorbis reader calls libvorbisfile itself (the one codec library outside platform/).
pkg_check_modules(QLS_VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
if(QLS_TARGET_HAS_SOURCES)
  target_link_libraries(${QLS_TARGET} PRIVATE PkgConfig::QLS_VORBISFILE)
endif()
