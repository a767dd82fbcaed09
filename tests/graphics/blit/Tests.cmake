# The exhaustive checks loop over millions of pixels: optimise the test code itself.
target_compile_options(${QLS_TEST_TARGET} PRIVATE -O2)
