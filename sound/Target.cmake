# The Ogg Vorbis reader calls libvorbisfile itself (the one codec library outside platform/).
pkg_check_modules(QLS_VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
target_link_libraries(${QLS_TARGET} ${QLS_LINK_SCOPE} PkgConfig::QLS_VORBISFILE)
