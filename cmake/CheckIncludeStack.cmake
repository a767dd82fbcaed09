# Checks that the source folders form a strict stack: a file includes headers of its own
# folder and of folders below it, never of a folder above it or of another folder at its own
# level (graphics/ and script/ do not include each other, nor do the tools). Only platform/
# includes the system libraries behind the platform layer; libvorbisfile is also open to the
# Ogg reader of sound/. tests/ and bench/ may include anything.
# Inside one folder the subfolders form a stack too: no include cycle between them
# ("layers/cells -> layers/buttons -> layers/cells"), so each can be read and tested apart.
# The files at the folder's own root count as one subfolder ("blockgame"), and a folder
# inside a subfolder as another ("graphics/surface/quad").
#   cmake -DQLS_SOURCE_DIR=<tree> -P CheckIncludeStack.cmake
# Prints one line per offending include and per cycle, then "include_stack: N offending
# includes, M subfolder cycles"; fails when N or M is not 0.
if(NOT QLS_SOURCE_DIR)
  message(FATAL_ERROR "QLS_SOURCE_DIR is not set")
endif()

# Folder and rank; tools/<name> folders are each their own folder at the programs' rank.
set(_ranks platform 0 foundation 1 graphics 2 script 2 sound 3 layers 4 text 5 blockgame 6 core 7 programs 8 tools 8)

function(qls_folder_rank path out_folder out_rank)
  set(${out_folder} "" PARENT_SCOPE)
  set(${out_rank} -1 PARENT_SCOPE)
  string(REGEX MATCH "^[^/]+" top "${path}")
  list(FIND _ranks "${top}" at)
  if(at EQUAL -1 OR NOT path MATCHES "/")
    return()
  endif()
  math(EXPR at "${at} + 1")
  list(GET _ranks ${at} rank)
  set(folder ${top})
  if(top STREQUAL "tools")
    string(REGEX MATCH "^tools/[^/]+" folder "${path}")
  endif()
  set(${out_folder} ${folder} PARENT_SCOPE)
  set(${out_rank} ${rank} PARENT_SCOPE)
endfunction()

# System headers that only platform/ includes (and sound/ for the Ogg Vorbis ones).
set(_platform_only_headers "^(SDL|SDL2/|imgui|backends/imgui|ft2build|freetype/|fontconfig/|iconv\\.h|mpg123|fluidsynth|libav|libsw)")
set(_vorbis_headers "^(vorbis/|ogg/)")

set(_folders platform foundation graphics script sound layers text blockgame core programs tools)
set(_files "")
foreach(folder IN LISTS _folders)
  file(GLOB_RECURSE found RELATIVE ${QLS_SOURCE_DIR}
       ${QLS_SOURCE_DIR}/${folder}/*.h ${QLS_SOURCE_DIR}/${folder}/*.hpp ${QLS_SOURCE_DIR}/${folder}/*.inl
       ${QLS_SOURCE_DIR}/${folder}/*.c ${QLS_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND _files ${found})
endforeach()

# The subfolder of a file or header: the folder it lies in, at any depth ("layers/cells",
# "graphics/surface/quad"); the files at a folder's own root ("blockgame", "tools/archivist")
# are a subfolder of their own, so a cycle through them or through a deeper folder shows too.
function(qls_subfolder path out)
  get_filename_component(sub "${path}" DIRECTORY)
  set(${out} "${sub}" PARENT_SCOPE)
endfunction()

set(_count 0)
set(_subfolders "")   # every subfolder that includes one of its siblings
foreach(file IN LISTS _files)
  qls_folder_rank("${file}" own_folder own_rank)
  qls_subfolder("${file}" own_sub)
  file(STRINGS ${QLS_SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    set(problem "")
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(target "${CMAKE_MATCH_1}")
      qls_folder_rank("${target}" folder rank)
      if(target MATCHES "(^|/)\\.\\.(/|$)")
        set(problem "climbs out of its folder")
      elseif(rank EQUAL -1)
        # A header beside the file or outside the stack (tests/ support files are not
        # reachable from the libraries' include path).
      elseif(rank GREATER own_rank)
        set(problem "is above ${own_folder}/")
      elseif(rank EQUAL own_rank AND NOT folder STREQUAL own_folder)
        set(problem "is beside ${own_folder}/ in the stack")
      elseif(folder STREQUAL own_folder)
        qls_subfolder("${target}" sub)
        if(sub AND NOT sub STREQUAL own_sub)
          # An edge of the subfolder graph, with the first include that makes it.
          if(NOT DEFINED "_edge_${own_sub}+${sub}")
            set("_edge_${own_sub}+${sub}" "${file}: ${target}")
            list(APPEND "_next_${own_sub}" "${sub}")
            list(APPEND _subfolders "${own_sub}")
          endif()
        endif()
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(target "${CMAKE_MATCH_1}")
      if(NOT own_folder STREQUAL "platform")
        if(target MATCHES "${_platform_only_headers}")
          set(problem "is a library header that only platform/ includes")
        elseif(target MATCHES "${_vorbis_headers}" AND NOT own_folder STREQUAL "sound")
          set(problem "is a library header that only platform/ and sound/ include")
        endif()
      endif()
    endif()
    if(problem)
      string(STRIP "${line}" shown)
      message("${file}: ${shown}: ${target} ${problem}")
      math(EXPR _count "${_count} + 1")
    endif()
  endforeach()
endforeach()

# Subfolder cycles, each reported once from its first subfolder in name order: a breadth-first
# walk from a subfolder through the ones after it, back to where it started, gives the
# shortest such cycle. The graph holds only subfolders with an edge, a few dozen.
list(REMOVE_DUPLICATES _subfolders)
list(SORT _subfolders)
set(_cycles 0)
foreach(start IN LISTS _subfolders)
  set(seen "${start}")
  set(frontier "${start}")
  set(found "")
  while(frontier AND NOT found)
    set(next_frontier "")
    foreach(node IN LISTS frontier)
      foreach(next IN LISTS "_next_${node}")
        if(next STREQUAL start)
          set(found "${node}")
          break()
        endif()
        list(FIND seen "${next}" at)
        if(at EQUAL -1 AND next STRGREATER start)
          list(APPEND seen "${next}")
          set("_from_${next}" "${node}")
          list(APPEND next_frontier "${next}")
        endif()
      endforeach()
      if(found)
        break()
      endif()
    endforeach()
    set(frontier "${next_frontier}")
  endwhile()
  if(found)
    # Walk back from the last subfolder to the start, then show it start first.
    set(path "${start}")
    set(node "${found}")
    while(NOT node STREQUAL start)
      list(PREPEND path "${node}")
      set(node "${_from_${node}}")
    endwhile()
    list(PREPEND path "${start}")
    set(shown "")
    set(because "")
    set(previous "")
    foreach(node IN LISTS path)
      if(previous)
        string(APPEND shown " -> ")
        string(APPEND because "; ${_edge_${previous}+${node}}")
      endif()
      string(APPEND shown "${node}")
      set(previous "${node}")
    endforeach()
    string(REGEX REPLACE "^; " "" because "${because}")
    message("include cycle: ${shown} (${because})")
    math(EXPR _cycles "${_cycles} + 1")
  endif()
endforeach()

message("include_stack: ${_count} offending includes, ${_cycles} subfolder cycles")
if(NOT _count EQUAL 0)
  message(FATAL_ERROR "the source folders do not form a strict stack")
endif()
if(NOT _cycles EQUAL 0)
  message(FATAL_ERROR "subfolders of one folder include each other in a cycle")
endif()
