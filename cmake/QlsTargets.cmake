# Helpers that turn the folder layout into targets.
#
# Engine code holds its texts as code page 932 bytes: sources are UTF-8 and the
# compiler converts string literals. Only platform/ keeps UTF-8 literals.
function(qls_engine_charset target)
  target_compile_options(${target} PRIVATE -fexec-charset=CP932)
endfunction()

# qls_library(<folder> [NAME <target>] [PLATFORM] [DEPS <targets>...])
# Globs every .cpp below <folder> into one static library named after it.
# A folder without sources yet becomes an INTERFACE target so others can link it.
function(qls_library folder)
  cmake_parse_arguments(ARG "PLATFORM" "NAME" "DEPS" ${ARGN})
  if(ARG_NAME)
    set(name ${ARG_NAME})
  else()
    set(name ${folder})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  set(extra_cmake ${CMAKE_SOURCE_DIR}/${folder}/Target.cmake)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads)
    if(NOT ARG_PLATFORM)
      qls_engine_charset(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} Threads::Threads)
  endif()
  if(sources)
    set(QLS_LINK_SCOPE PUBLIC)
  else()
    set(QLS_LINK_SCOPE INTERFACE)
  endif()
  # A folder may add its own settings (packages, definitions) in Target.cmake.
  if(EXISTS ${extra_cmake})
    set(QLS_TARGET ${name})
    set(QLS_TARGET_HAS_SOURCES ${sources})
    include(${extra_cmake})
  endif()
endfunction()
