#pragma once
// The folder packer's file-name patterns.
#include <string_view>

// "*" matches any run (also none), "?" exactly one byte, other bytes compare without regard
// to ASCII case; both strings must end together. Both sides are read as patterns.
bool MatchWildcard(std::string_view name, std::string_view pattern);
