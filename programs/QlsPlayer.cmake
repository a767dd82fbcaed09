# The runtime: plays the game folder named after the program ("Foo.x86_64" plays "Foo").
add_executable(QlsPlayer ${CMAKE_SOURCE_DIR}/programs/QlsPlayerMain.cpp)
target_compile_options(QlsPlayer PRIVATE -fexec-charset=CP932)
target_link_libraries(QlsPlayer PRIVATE core script graphics foundation platform)
set_target_properties(QlsPlayer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
qls_leak_suppressions(QlsPlayer)
