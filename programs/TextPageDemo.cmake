# A check program for the text engine: plays a game folder as the runtime does and puts a laid-out
# page of message text on layer 1, each letter a picture made by MakeTextCg in the layer's cell
# control. Not a deliverable; scripts/play.sh runs it with QLS_PLAYER=build/TextPageDemo.
add_executable(TextPageDemo ${CMAKE_SOURCE_DIR}/programs/TextPageDemoMain.cpp)
target_compile_options(TextPageDemo PRIVATE -fexec-charset=CP932)
target_link_libraries(TextPageDemo PRIVATE core text layers script graphics foundation platform)
set_target_properties(TextPageDemo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
