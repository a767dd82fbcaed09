# Quits while the player opens movies the media library is busy with: the whole player on
# generated games.
include(${CMAKE_CURRENT_LIST_DIR}/PlayerQuit.cmake)
target_include_directories(${QLS_BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(${QLS_BENCH_TARGET} PRIVATE QLS_BENCH_TONE_MP3="${CMAKE_SOURCE_DIR}/tests/platform/codec/fixtures/tone.mp3")
