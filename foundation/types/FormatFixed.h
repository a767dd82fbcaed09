#pragma once
#include <cstdint>
#include <string>

// A fixed-point script value (value x 10^8) as decimal text: "1.5", "-0.00000001", "1".
// Trailing zeros of the fraction are trimmed, and the point with them when nothing is left.
std::string FormatFixed(std::int64_t value);
