#pragma once
#include <cstddef>
#include <string>

// Report lines are at most 511 bytes (a 512-byte buffer with its terminating zero).
inline constexpr std::size_t kMaxReportLine = 511;

// Shortens a code page 932 line to at most maxBytes without splitting a double-byte character.
void LimitReportLine(std::string& line, std::size_t maxBytes = kMaxReportLine);
