# The sound quit cases play their music from a slow disk (tests/support/SlowDisk.c, preloaded
# into the player; built without the sanitizers, which the player brings) and make chained Ogg
# Vorbis files with libvorbisenc.
qls_test_preload_shim(${QLS_TEST_TARGET} qls_test_slow_disk SlowDisk.c QLS_TEST_SLOW_DISK)
pkg_check_modules(QLS_SOUND_QUIT_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
target_link_libraries(${QLS_TEST_TARGET} PRIVATE PkgConfig::QLS_SOUND_QUIT_VORBISENC)
