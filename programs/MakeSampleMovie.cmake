# A helper of the samples, not a deliverable: writes the movie of samples/Effects.
add_executable(make-sample-movie ${CMAKE_SOURCE_DIR}/scripts/make-sample-movie.cpp)
target_link_libraries(make-sample-movie PRIVATE platform)
set_target_properties(make-sample-movie PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
