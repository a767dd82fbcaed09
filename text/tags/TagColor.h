#pragma once
// Colours written in message tags as six hexadecimal digits RRGGBB.
#include <cstdint>
#include <string_view>

// The byte of two hexadecimal digits; a byte that is no digit counts 0 and is reported
// ("色指定に誤りがある.").
std::uint8_t ParseHexPair(char high, char low);

// The colour with red in the low byte (0x00BBGGRR): "FFDEAD" gives 0xADDEFF. Digits are
// read from bytes 1-6 of the lower-cased text; missing ones count as bad digits.
std::uint32_t ParseTagColor(std::string_view text);
