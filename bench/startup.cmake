# The probe the launcher preloads into the player, and the player it starts.
add_library(startup_probe SHARED ${CMAKE_CURRENT_SOURCE_DIR}/startup/FirstPresentProbe.cpp)
target_link_libraries(startup_probe PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(${QLS_BENCH_TARGET} startup_probe)
target_compile_definitions(${QLS_BENCH_TARGET} PRIVATE
  QLS_STARTUP_PROBE="$<TARGET_FILE:startup_probe>"
  QLS_STARTUP_PLAYER="$<TARGET_FILE:QlsPlayer>"
  QLS_SAMPLES_DIR="${CMAKE_SOURCE_DIR}/samples")
