#pragma once
// Files as boxes, stderr lines and the debug window name them to the user (code page 932 text),
// in the host's spelling with "/" separators and the letters of the name on disk:
// - a name relative to the base folder (a game file: "First\Start.QSN") stays relative to it
//   ("First/Start.qsn"), as the user sees it beside the program;
// - an absolute name ("Z:\home\me\play\Foo\Saves.S02") is the host path ("/home/me/play/Foo/Saves.S02").
// A name that does not exist keeps its own spelling; an in-memory name (":Sel.qdg") and a name
// without a host form come back unchanged.
#include <string>
#include <string_view>

std::string ShownFilePath(std::string_view enginePath);
