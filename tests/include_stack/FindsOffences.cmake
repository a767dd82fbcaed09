# Writes a small tree with known offences and runs the include check over it: the check must
# fail and report exactly these includes, and none of the allowed ones beside them.
#   cmake -DQLS_CHECK=<CheckIncludeStack.cmake> -DQLS_WORK_DIR=<scratch folder> -P FindsOffences.cmake
set(root ${QLS_WORK_DIR}/include_stack_tree)
file(REMOVE_RECURSE ${root})
# Library headers are spelled through ${lt} so that this file itself includes nothing.
set(lt "<")

function(tree_file path)
  list(JOIN ARGN "\n" text)
  file(WRITE ${root}/${path} "${text}\n")
endfunction()

tree_file(foundation/Serialize.h "#pragma once" "#include \"script/value/QValue.h\"" "#include \"platform/fs/HostPath.h\"")
tree_file(graphics/Draw.cpp "#include \"script/runner/Runner.h\"" "#include \"graphics/surface/Surface.h\"")
tree_file(script/Runner.cpp "#include \"layers/Layer.h\"" "#include \"foundation/types/QValue.h\""
          "#include ${lt}SDL.h>" "#include ${lt}string>" "#include \"Local.h\"")
tree_file(sound/Ogg.cpp "#include ${lt}vorbis/vorbisfile.h>" "#include \"script/links/MusicPlayerLink.h\"")
tree_file(layers/Picture.cpp "#include ${lt}vorbis/codec.h>" "#include \"../core/System.h\"" "#include \"sound/Ogg.h\"")
tree_file(platform/Window.cpp "#include ${lt}SDL.h>" "#include ${lt}imgui.h>" "#include \"foundation/app/App.h\"")
tree_file(tools/archivist/Pack.cpp "#include \"tools/alphapair/Pair.h\"" "#include \"core/system/System.h\""
          "#include \"tools/archivist/Pack.h\"")
tree_file(core/System.cpp "#include \"blockgame/BlockGame.h\"" "  #  include ${lt}imgui.h>" "#include \"programs/Main.h\"")
tree_file(programs/Main.cpp "#include \"core/system/System.h\"" "#include \"tools/archivist/Pack.h\"")
# Subfolders of layers/ in a cycle of three (reported once, from its first subfolder by name);
# layers/types is included from two of them without closing a cycle.
tree_file(layers/cells/Cell.cpp "#include \"layers/buttons/Button.h\"" "#include \"layers/types/Kind.h\"")
tree_file(layers/buttons/Button.h "#pragma once" "#include \"layers/anime/Anime.h\"")
tree_file(layers/anime/Anime.cpp "#include \"layers/cells/Cell.h\"" "#include \"layers/types/Kind.h\"")
tree_file(layers/types/Kind.h "#pragma once" "#include \"foundation/types/QValue.h\"")
# A cycle through the files at a folder's own root, and one between a subfolder and a folder
# inside it; the deeper effects/ folder includes its parent one way only, which is no cycle.
tree_file(blockgame/Game.h "#pragma once" "#include \"blockgame/play/Racket.h\"")
tree_file(blockgame/play/Racket.cpp "#include \"blockgame/Game.h\"")
tree_file(graphics/surface/Surface.h "#pragma once" "#include \"graphics/surface/quad/Map.h\"")
tree_file(graphics/surface/quad/Map.cpp "#include \"graphics/surface/Surface.h\"")
tree_file(graphics/surface/effects/Fade.cpp "#include \"graphics/surface/Surface.h\"")

execute_process(COMMAND ${CMAKE_COMMAND} -DQLS_SOURCE_DIR=${root} -P ${QLS_CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(report "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with offences:\n${report}")
endif()
set(expected
  "foundation/Serialize.h: [^\n]*script/value/QValue.h is above foundation/"
  "graphics/Draw.cpp: [^\n]*script/runner/Runner.h is beside graphics/ in the stack"
  "script/Runner.cpp: [^\n]*layers/Layer.h is above script/"
  "script/Runner.cpp: [^\n]*SDL.h is a library header that only platform/ includes"
  "layers/Picture.cpp: [^\n]*vorbis/codec.h is a library header that only platform/ and sound/ include"
  "layers/Picture.cpp: [^\n]*\\.\\./core/System.h climbs out of its folder"
  "platform/Window.cpp: [^\n]*foundation/app/App.h is above platform/"
  "tools/archivist/Pack.cpp: [^\n]*tools/alphapair/Pair.h is beside tools/archivist/ in the stack"
  "core/System.cpp: [^\n]*imgui.h is a library header that only platform/ includes"
  "core/System.cpp: [^\n]*programs/Main.h is above core/"
  "programs/Main.cpp: [^\n]*tools/archivist/Pack.h is beside programs/ in the stack"
  "include cycle: layers/anime -> layers/cells -> layers/buttons -> layers/anime [(]layers/anime/Anime.cpp: layers/cells/Cell.h; layers/cells/Cell.cpp: layers/buttons/Button.h; layers/buttons/Button.h: layers/anime/Anime.h[)]"
  "include cycle: blockgame -> blockgame/play -> blockgame [(]blockgame/Game.h: blockgame/play/Racket.h; blockgame/play/Racket.cpp: blockgame/Game.h[)]"
  "include cycle: graphics/surface -> graphics/surface/quad -> graphics/surface [(]graphics/surface/Surface.h: graphics/surface/quad/Map.h; graphics/surface/quad/Map.cpp: graphics/surface/Surface.h[)]"
  "include_stack: 11 offending includes, 3 subfolder cycles")
foreach(line IN LISTS expected)
  if(NOT report MATCHES "${line}")
    message(FATAL_ERROR "the check did not report \"${line}\":\n${report}")
  endif()
endforeach()
string(REGEX MATCHALL "include cycle:" cycles "${report}")
list(LENGTH cycles cycle_count)
if(NOT cycle_count EQUAL 3)
  message(FATAL_ERROR "the check reported ${cycle_count} cycles, not the three of the test tree:\n${report}")
endif()
message("the check reported every offence of the test tree")
