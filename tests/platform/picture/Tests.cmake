# A library that lacks one of the three entry points, for the refusal test.
add_library(qls_test_incomplete_plugin MODULE ${CMAKE_CURRENT_LIST_DIR}/plugin/IncompletePlugin.c)
add_dependencies(${QLS_TEST_TARGET} qls_test_incomplete_plugin)
target_compile_definitions(${QLS_TEST_TARGET} PRIVATE
  QLS_TEST_INCOMPLETE_PLUGIN="$<TARGET_FILE:qls_test_incomplete_plugin>")
