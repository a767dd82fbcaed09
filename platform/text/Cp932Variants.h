#pragma once
// The codes of code page 932 that two Unicode characters share: the code page reads 0x8160 as
// "～" U+FF5E, while "〜" U+301C (what Japanese input on Linux and most unpacking tools write)
// is the same code too. Names on disk may hold either.
#include <string>

// The code page 932 code of a character of one of the shared codes (either of the two); 0 for
// any other character.
unsigned Cp932SharedCodeOf(char32_t character);

// UTF-8 text with the second character of every shared code read as the code page reads it
// ("〜" U+301C becomes "～" U+FF5E), so that two spellings of one code page 932 name compare
// alike.
void FoldCp932SharedCodes(std::string& utf8);
