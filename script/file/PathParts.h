#pragma once
// Path pieces the script reader needs. Paths are code page 932 byte strings: a
// double-byte character is stepped over whole, so a trail byte equal to '\' is
// never taken for a separator.
#include <string>
#include <string_view>

// The path up to and including its last '\' or '/'; empty when it has none.
std::string GetPathFolder(std::string_view path);
// The file-name part with everything after its last '.' removed; the '.' stays
// ("Foo.exe" gives "Foo."). A name without '.' comes back whole.
std::string RemoveExtension(std::string_view path);
// The text after the last '.' of the file-name part, in lower case (double-byte
// characters unchanged); empty when there is none.
std::string GetLowerExtension(std::string_view path);
