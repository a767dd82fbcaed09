#pragma once
// Unicode code points of code page 932 text, character by character.
#include <string_view>
#include <vector>

// Appends the code point of every character of the CP932 text to out, in order.
// Bytes that form no character of the code page (an unassigned code, a lead byte
// cut off by the end) are skipped. Conversion is glibc iconv's "CP932", so 0x5C is
// the backslash and 81 60 the wave dash of U+FF5E.
void DecodeCp932(std::string_view text, std::vector<char32_t>& out);
