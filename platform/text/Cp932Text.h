#pragma once
// Code page 932 <-> UTF-8, the conversions at the platform's seam (iconv "CP932": 0x5C stays
// the backslash). False when a character has no counterpart.
#include <string>
#include <string_view>

bool Cp932ToUtf8(std::string_view cp932, std::string& utf8);
bool Utf8ToCp932(std::string_view utf8, std::string& cp932);
