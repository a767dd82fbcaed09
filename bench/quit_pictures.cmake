# Quits while the player works on huge pictures and a large archive member: the whole player on
# generated games. The PNG writer and the save page come from the tests' support.
include(${CMAKE_CURRENT_LIST_DIR}/PlayerQuit.cmake)
target_include_directories(${QLS_BENCH_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
