# Quits while the player starts: the whole player on generated games.
include(${CMAKE_CURRENT_LIST_DIR}/PlayerQuit.cmake)
