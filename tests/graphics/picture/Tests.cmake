# A picture plug-in built as an ELF shared object, copied by the tests into spi/ under a
# made-up suffix.
add_library(qls_test_picture_plugin MODULE ${CMAKE_CURRENT_LIST_DIR}/plugin/TestPicturePlugin.c)
target_include_directories(qls_test_picture_plugin PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(${QLS_TEST_TARGET} qls_test_picture_plugin)
target_compile_definitions(${QLS_TEST_TARGET} PRIVATE
  QLS_TEST_PICTURE_PLUGIN="$<TARGET_FILE:qls_test_picture_plugin>")
# Hostile pictures must fail their load, never take the memory they claim.
target_link_libraries(${QLS_TEST_TARGET} PRIVATE qls_test_allocation_ceiling)
