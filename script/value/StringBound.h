#pragma once
// The longest string a script value may hold. No message, name or table entry of a game comes
// near it; it keeps a script that doubles a string in a loop from taking the machine's memory
// and from holding one frame for minutes.
#include <cstddef>

inline constexpr std::size_t kMaxStringBytes = 64 * 1024;

// Whether a string of that many bytes may be a script value.
constexpr bool StringFitsBound(std::size_t bytes) { return bytes <= kMaxStringBytes; }

// "【エラー】 文字列が長すぎます(65536 バイトまで)." for an operation refused for the bound,
// which then changes nothing. The first one of a run goes to the terminal as well.
void ReportStringTooLong();
