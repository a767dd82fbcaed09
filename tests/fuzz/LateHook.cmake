# Adds the fuzz targets to a configure whose tests/CMakeLists.txt does not include tests/fuzz:
#   cmake -DCMAKE_PROJECT_INCLUDE=<repo>/tests/fuzz/LateHook.cmake ...
# They are added once the top-level list has made every library.
function(qls_fuzz_late_add)
  get_property(_added GLOBAL PROPERTY QLS_FUZZ_ADDED)
  if(NOT _added)
    enable_testing()
    include(${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzTargets.cmake)
  endif()
endfunction()
cmake_language(DEFER CALL qls_fuzz_late_add)
