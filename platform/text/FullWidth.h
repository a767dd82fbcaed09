#pragma once
// Full-width forms of code page 932 text (what the Windows full-width mapping
// gives for the characters a formatted number can hold).
#include <string>
#include <string_view>

// Widens every single-byte character of the CP932 text: the blank to 81 40,
// 0x21-0x7E to the codes of U+FF01-FF5E, half-width katakana 0xA1-0xDF to their
// full-width katakana and marks. Double-byte characters are copied unchanged;
// a lead byte cut off by the end is dropped. Returns false (out untouched) when
// the code page tables are unavailable.
bool ToFullWidthCp932(std::string_view text, std::string& out);
