# The Ogg Vorbis reader calls libvorbisfile itself (the one codec library outside platform/), and
# libogg to find a chained file's links.
pkg_check_modules(QLS_VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile ogg)
target_link_libraries(${QLS_TARGET} ${QLS_LINK_SCOPE} PkgConfig::QLS_VORBISFILE)
