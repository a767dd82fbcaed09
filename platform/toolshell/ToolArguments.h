#pragma once
// Command-line paths of the tools: host paths relative to the working folder, made absolute and
// normalised before they enter the engine.
#include <string>
#include <string_view>

// The argument made absolute against the working folder, with "." and ".." resolved, repeated
// "/" folded and a trailing "/" dropped (the root stays "/"). Host form (UTF-8).
std::string AbsoluteHostPath(std::string_view argument);
// The same in engine form ("Z:\home\a\b"); false when a name has no code page 932 form.
bool ToolArgumentToEnginePath(std::string_view argument, std::string& enginePath);
