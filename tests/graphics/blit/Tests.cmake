# The exhaustive checks loop over millions of pixels: optimise the blit test code itself.
file(GLOB _blit_test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
set_property(SOURCE ${_blit_test_sources} APPEND PROPERTY COMPILE_OPTIONS -O2)
# Compiled apart from the program's precompiled GoogleTest, which is built unoptimised.
set_property(SOURCE ${_blit_test_sources} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
