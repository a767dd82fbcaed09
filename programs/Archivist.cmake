# The folder packer: packs the folder on its command line (or chosen in its picker) into
# "<folder>.dat" beside it. Its main() is in tools/archivist/program/.
add_executable(Archivist ${CMAKE_SOURCE_DIR}/tools/archivist/program/ArchivistMain.cpp)
target_compile_options(Archivist PRIVATE -fexec-charset=CP932)
target_link_libraries(Archivist PRIVATE archivist foundation platform)
set_target_properties(Archivist PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
qls_leak_suppressions(Archivist)
