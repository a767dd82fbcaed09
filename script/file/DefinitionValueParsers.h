#pragma once
// Parsers for the values of definition lines and the small number forms that
// loaders read from them. Each reads from the start of text and returns the
// index where it stopped (the ',' that ended the value, or text.size()).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/types/QValue.h"

// One string value: only bytes inside double quotes count ("" inside a quoted
// part gives one quote); several quoted parts before the ',' are joined. A ','
// inside quotes belongs to the value.
std::size_t ParseStringValue(std::string_view text, std::string& out);
// One fixed-point value (value x 10^8) up to the first ','. Shares the digit loop
// of the script literals, so the same text gives the same number everywhere.
std::size_t ParseNumberValue(std::string_view text, QFixed& out);
// Digits and blanks, the digits read as an unsigned decimal (32-bit, wrapping);
// out is written only when a digit was seen.
std::size_t ParseDecimal(std::string_view text, std::int32_t& out);
// Six hexadecimal digits in three pairs, blanks allowed before the first and
// after each digit; out (0xRRGGBB, first pair red) is written only when all six
// were read.
std::size_t ParseColorRGB(std::string_view text, std::uint32_t& out);
// As ParseColorRGB with out = 0xBBGGRR (first pair in the low byte).
std::size_t ParseColorBGR(std::string_view text, std::uint32_t& out);
