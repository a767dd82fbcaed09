#pragma once
// Tells a game file saved in UTF-8 (the Linux editors' default) from one in code page 932, the
// encoding every text file of a game is read in.
#include <cstddef>
#include <string_view>

// The length of the well-formed UTF-8 character at text[at] (no overlong form, no surrogate, at
// most U+10FFFF), its code point in code; 0 when the bytes there start none.
std::size_t Utf8CharLength(std::string_view text, std::size_t at, char32_t& code);
// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points
// above U+10FFFF).
bool IsWellFormedUtf8(std::string_view bytes);
// True when every byte sequence is a character of code page 932.
bool IsCp932Text(std::string_view bytes);
// True for text that only a UTF-8 reading makes sense of: well-formed UTF-8 holding at least
// one non-ASCII letter, and not code page 932 text.
bool IsUtf8NotCp932(std::string_view bytes);
