# qls_leak_suppressions(<target>): in the sanitized build, the program carries the suppressions
# of cmake/LeakSuppressions.txt (LeakSanitizer asks __lsan_default_suppressions for them), so it
# runs by hand without LSAN_OPTIONS (which still overrides). Nothing in other builds.
function(qls_leak_suppressions target)
  if(NOT QLS_SANITIZE)
    return()
  endif()
  set(list ${CMAKE_SOURCE_DIR}/cmake/LeakSuppressions.txt)
  set(source ${CMAKE_BINARY_DIR}/generated/LeakSuppressions.cpp)
  if(NOT TARGET qls_leak_suppressions)
    file(STRINGS ${list} lines REGEX "^leak:")
    set(text "")
    foreach(line IN LISTS lines)
      string(APPEND text "${line}\\n")
    endforeach()
    # Used suppressions are not listed at exit: they are expected.
    set(code "extern \"C\" const char* __lsan_default_suppressions() { return \"${text}\"; }\n")
    string(APPEND code "extern \"C\" const char* __lsan_default_options() { return \"print_suppressions=0\"; }\n")
    file(CONFIGURE OUTPUT ${source} CONTENT "${code}")
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
    add_library(qls_leak_suppressions OBJECT ${source})
  endif()
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:qls_leak_suppressions>)
endfunction()
