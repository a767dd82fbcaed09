#pragma once
// Path helpers of the folder packer; engine paths (code page 932, "\" separators), with the
// second byte of a double-byte character never taken for a separator.
#include <string>
#include <string_view>

// Appends "\" unless the path already ends in "\" or "/".
void AddTrailingSeparator(std::string& path);
// "*" matches any run (also none), "?" exactly one byte, other bytes compare without regard
// to ASCII case; both strings must end together. Both sides are read as patterns.
bool MatchWildcard(std::string_view name, std::string_view pattern);
