#pragma once
// The numbered lines of a definition key, as the readers of the layer contents take them:
// every line of the key with n values, in order.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/types/QValue.h"

class QScriptFile;

// The whole part of a script number (truncated toward zero).
inline std::int64_t WholeValue(QFixed value) { return value / kFixedOne; }
// A whole value held in an int, saturated.
int ClampToInt(std::int64_t value);

// The outcome of reading a key's lines.
enum class QKeyLines {
    Done,      // every line was taken
    Short,     // a line held fewer than n values (the reader reported it)
    Stopped,   // the line handler asked to stop
};

// Calls take(values) for each line of the key with its first n values (fixed point); take
// returns false to stop.
QKeyLines ForEachKeyLine(QScriptFile& file, std::string_view key, int n,
                         const std::function<bool(std::span<const QFixed>)>& take);
// The same with whole values.
QKeyLines ForEachWholeKeyLine(QScriptFile& file, std::string_view key, int n,
                              const std::function<bool(std::span<const std::int64_t>)>& take);
// Every line of the key as whole values; false for a short line (the lines before it stay).
bool ReadWholeKeyLines(QScriptFile& file, std::string_view key, int n, std::vector<std::vector<std::int64_t>>& out);
