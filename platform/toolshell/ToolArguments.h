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

// A host name (UTF-8) as code page 932 text for a message: each character without a code page
// 932 form (or a byte that is not UTF-8) becomes "?".
std::string ToolNameForMessage(std::string_view hostName);

// An engine path as a tool's message shows it to the user: the host path (never the engine's
// "Z:\..." form) as code page 932 text, "?" for a character without a form; the engine path
// itself when it has no host form.
std::string ToolPathForMessage(std::string_view enginePath);
