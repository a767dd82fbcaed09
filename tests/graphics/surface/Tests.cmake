# The zeroed blocks' pages once more on the C heap itself: the sanitizers' allocator maps every
# large block afresh, so the heap's reuse of freed memory never shows in the program above.
add_executable(test_graphics_plain_heap
  ${CMAKE_CURRENT_LIST_DIR}/ZeroedBlockPagesTest.cpp
  ${CMAKE_SOURCE_DIR}/graphics/surface/SurfaceBlockPool.cpp
  ${CMAKE_SOURCE_DIR}/platform/runtime/ZeroPages.cpp)
target_include_directories(test_graphics_plain_heap PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(test_graphics_plain_heap PRIVATE -fno-sanitize=all)
target_link_options(test_graphics_plain_heap PRIVATE -fno-sanitize=all)
target_link_libraries(test_graphics_plain_heap PRIVATE GTest::gtest GTest::gtest_main Threads::Threads)
gtest_discover_tests(test_graphics_plain_heap DISCOVERY_MODE PRE_TEST TEST_PREFIX "PlainHeap."
                     PROPERTIES TIMEOUT ${QLS_TEST_TIMEOUT_SECONDS})
