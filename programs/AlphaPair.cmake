# The picture-pair converter: turns pictures drawn over black and over white into .qga
# pictures. Its main() is in tools/alphapair/program/.
add_executable(AlphaPair ${CMAKE_SOURCE_DIR}/tools/alphapair/program/AlphaPairMain.cpp)
target_compile_options(AlphaPair PRIVATE -fexec-charset=CP932)
target_link_libraries(AlphaPair PRIVATE alphapair graphics foundation platform)
set_target_properties(AlphaPair PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
qls_leak_suppressions(AlphaPair)
