#pragma once
// Files as messages name them to the user: the host's spelling ("/home/a/Game.dat"), never the
// engine's inner form ("Z:\home\a\Game.dat"). Message texts are code page 932: what the code page
// cannot spell is kept as host bytes (HostNameText.h), which the platform shows as the host
// spells them.
#include <string>
#include <string_view>

// Host text (a name, a path or a system message, UTF-8 as a rule) as engine text for a message.
std::string HostNameForMessage(std::string_view hostName);
// The host path of an engine path as engine text for a message; the engine path itself when it
// has no host form.
std::string HostPathForMessage(std::string_view enginePath);
