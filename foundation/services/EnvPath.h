#pragma once
// Per-user paths the game core resolves at start-up.
#include <string>

// The per-user "IPL" read-line flags file (engine path); empty when there is none, and then
// the read-line record neither loads nor saves.
std::string GetReadLineFlagsPath();
void SetReadLineFlagsPath(const std::string& path);
