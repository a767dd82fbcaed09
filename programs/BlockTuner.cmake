# BlockTuner: edits the block game's keys of a game's Game.qls in three forms. It shares no
# code with the engine: its own library and the tool shell of platform/. Its main() is in
# tools/blocktuner/program/.
add_executable(BlockTuner ${CMAKE_SOURCE_DIR}/tools/blocktuner/program/BlockTunerMain.cpp)
target_compile_options(BlockTuner PRIVATE -fexec-charset=CP932)
target_link_libraries(BlockTuner PRIVATE blocktuner platform)
set_target_properties(BlockTuner PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
qls_leak_suppressions(BlockTuner)
