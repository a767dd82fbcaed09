# The sound quit cases play their music from a slow disk (tests/support/SlowDisk.c, preloaded
# into the player; built without the sanitizers, which the player brings) and make chained Ogg
# Vorbis files with libvorbisenc.
add_library(qls_test_slow_disk MODULE ${CMAKE_SOURCE_DIR}/tests/support/SlowDisk.c)
target_compile_options(qls_test_slow_disk PRIVATE -fno-sanitize=all)
target_link_options(qls_test_slow_disk PRIVATE -fno-sanitize=all)
target_link_libraries(qls_test_slow_disk PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(${QLS_TEST_TARGET} qls_test_slow_disk)
target_compile_definitions(${QLS_TEST_TARGET} PRIVATE QLS_TEST_SLOW_DISK="$<TARGET_FILE:qls_test_slow_disk>")
pkg_check_modules(QLS_SOUND_QUIT_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
target_link_libraries(${QLS_TEST_TARGET} PRIVATE PkgConfig::QLS_SOUND_QUIT_VORBISENC)
