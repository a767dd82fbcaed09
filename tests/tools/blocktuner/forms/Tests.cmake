# The forms' tests end the tool window with SDL's quit event.
target_link_libraries(${QLS_TEST_TARGET} PRIVATE PkgConfig::QLS_SDL2)
