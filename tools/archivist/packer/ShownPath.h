#pragma once
// Paths as the packer's messages show them to the user: the host's spelling ("/home/a/Game.dat"),
// never the engine's inner form ("Z:\home\a\Game.dat"). Message texts are code page 932, so a
// character without a code page 932 form shows as "?".
#include <string>

// A file below folder (both engine paths, folder with its trailing separator) by its host path
// relative to the folder's ("bgm/Title.ogg").
std::string ShownMemberPath(const std::string& engineFolder, const std::string& engineFile);
// A file below folder (an engine path with its trailing separator) named by its host path
// (UTF-8, as a folder walk gives a name without a code page 932 form), relative to the folder.
std::string ShownHostMemberPath(const std::string& engineFolder, const std::string& hostFile);
