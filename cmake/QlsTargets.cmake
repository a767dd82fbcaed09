# Helpers that turn the folder layout into targets.
#
# Engine code holds its texts as code page 932 bytes: sources are UTF-8 and the
# compiler converts string literals. Only platform/ keeps UTF-8 literals.
function(qls_engine_charset target)
  target_compile_options(${target} PRIVATE -fexec-charset=CP932)
endfunction()

# qls_library(<folder> [NAME <target>] [PLATFORM] [PUBLIC <targets>...] [PRIVATE <targets>...])
# Globs every .cpp below <folder> into one static library named after it. PUBLIC lists the
# libraries that its headers include, PRIVATE those that only its sources include.
# A folder without sources yet becomes an INTERFACE target so others can link it.
function(qls_library folder)
  cmake_parse_arguments(ARG "PLATFORM" "NAME" "PUBLIC;PRIVATE" ${ARGN})
  if(ARG_NAME)
    set(name ${ARG_NAME})
  else()
    set(name ${folder})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.c)
  # A tool keeps its main() in its own "program/" subfolder, outside its library (the program
  # is defined in programs/<Tool>.cmake: programs/ may not include a tool's headers).
  list(FILTER sources EXCLUDE REGEX "/program/[^/]*$")
  set(extra_cmake ${CMAKE_SOURCE_DIR}/${folder}/Target.cmake)
  if(sources)
    add_library(${name} STATIC ${sources})
    # Row kernels switch the instruction set for their whole file: they are compiled alone.
    set(kernels ${sources})
    list(FILTER kernels INCLUDE REGEX "(Sse2|Avx2)\\.cpp$")
    set_property(SOURCE ${kernels} PROPERTY SKIP_UNITY_BUILD_INCLUSION ON)
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} Threads::Threads PRIVATE ${ARG_PRIVATE})
    if(NOT ARG_PLATFORM)
      qls_engine_charset(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE} Threads::Threads)
  endif()
  # A folder may add its own settings (packages, definitions) in Target.cmake. A system
  # library there is linked with QLS_LINK_SCOPE: PRIVATE, so that its headers stay inside the
  # folder (INTERFACE while the folder has no sources yet).
  if(sources)
    set(QLS_LINK_SCOPE PRIVATE)
  else()
    set(QLS_LINK_SCOPE INTERFACE)
  endif()
  if(EXISTS ${extra_cmake})
    set(QLS_TARGET ${name})
    set(QLS_TARGET_HAS_SOURCES ${sources})
    include(${extra_cmake})
  endif()
endfunction()
