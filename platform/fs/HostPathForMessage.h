#pragma once
// Files as messages name them to the user: the host's spelling ("/home/a/Game.dat"), never the
// engine's inner form ("Z:\home\a\Game.dat"). Message texts are code page 932, so a character
// without a code page 932 form shows as "?".
#include <string>
#include <string_view>

// A host name (UTF-8) as code page 932 text for a message: each character without a code page
// 932 form (or a byte that is not UTF-8) becomes "?".
std::string HostNameForMessage(std::string_view hostName);
// The host path of an engine path as code page 932 text, "?" for a character without a form;
// the engine path itself when it has no host form.
std::string HostPathForMessage(std::string_view enginePath);
