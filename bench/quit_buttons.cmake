# Quits while the player loads a large button file: the whole player on a generated game.
include(${CMAKE_CURRENT_LIST_DIR}/PlayerQuit.cmake)
