#pragma once
// Command-line paths of the tools: host paths relative to the working folder, made absolute and
// normalised before they enter the engine.
#include <string>
#include <string_view>

// The argument made absolute against the working folder, with "." dropped, repeated "/" folded
// and a trailing "/" dropped (the root stays "/"). A ".." is resolved as the system resolves it
// (after a link, the parent of the link's target), by the walk of HostChase.h; where that walk
// fails the ".." stays for the open to fail on. Host form: the host's own bytes.
std::string AbsoluteHostPath(std::string_view argument);
// The same in engine form ("Z:\home\a\b", HostPath.h).
bool ToolArgumentToEnginePath(std::string_view argument, std::string& enginePath);
