#pragma once
// Small text parsers shared by the settings reader, the format parser and the
// message-text tags.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/types/QValue.h"

// Fixed-point value of the text up to the first ','; looks at most at the first
// 127 bytes. "12.5" gives 1250000000, "5-" gives -500000000, "abc" gives 0.
QFixed ParseFixedPoint(std::string_view text);

// Whole number up to the first ',' or '.'; 32-bit, wrapping; at most 127 bytes.
// "12.9" gives 12, "1-2" gives -12.
std::int32_t ParseInteger(std::string_view text);

// The contents of the double-quoted parts of text joined, "" inside a part
// giving one quote; a part open at the end runs to the end. At most 999 bytes
// of content are kept.
std::string UnquoteString(std::string_view text);

// The value of a hexadecimal digit (0-9, a-f, A-F), -1 for any other byte.
int HexDigitValue(char c);
