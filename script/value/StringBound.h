#pragma once
// The longest string a script value may hold: forty times the longest line a script or data
// file can hold, so a literal, a data value or a text kept over a long game fits. It keeps a
// script that doubles a string in a loop from taking the machine's memory, and that loop's
// frame to a fraction of a second (each doubling still copies the string a few times).
#include <cstddef>

inline constexpr std::size_t kMaxStringBytes = 4 * 1024 * 1024;

// Whether a string of that many bytes may be a script value.
constexpr bool StringFitsBound(std::size_t bytes) { return bytes <= kMaxStringBytes; }

// "【エラー】 文字列が長すぎます(4194304 バイトまで)." for an operation refused for the bound,
// which then changes nothing. The first one of a run goes to the terminal as well.
void ReportStringTooLong();
// Tests: the next refusal is the run's first again.
void ResetStringTooLongReportForTest();
