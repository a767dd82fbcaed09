#pragma once
// Small text parsers shared by the definition reader and the message-text tags
// (the number parsers are in foundation/types/FixedPointText.h).
#include <string>
#include <string_view>

// The contents of the double-quoted parts of text joined, "" inside a part
// giving one quote; a part open at the end runs to the end. At most 999 bytes
// of content are kept.
std::string UnquoteString(std::string_view text);

// The value of a hexadecimal digit (0-9, a-f, A-F), -1 for any other byte.
int HexDigitValue(char c);
