target_link_libraries(${QLS_BENCH_TARGET} PRIVATE text)
# The plain FreeType page of the anchor (fontconfig finds the face's file).
target_link_libraries(${QLS_BENCH_TARGET} PRIVATE PkgConfig::QLS_FONTS)
