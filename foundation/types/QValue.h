#pragma once
// The engine's shared value: a fixed-point number with a text. Script arguments, variables
// and the save data (the serializer stores it) all hold values of this form.
#include <cstdint>
#include <string>

// Fixed-point number: the value times 100000000 (eight decimal places).
using QFixed = std::int64_t;

constexpr QFixed kFixedOne = 100000000;             // 1.0
constexpr QFixed kFixedMax = 99999999999999999LL;   // saturation bound of * and /
constexpr QFixed kFixedNone = -100000000;           // -1.0: "no value"

// The first byte of text gives the kind: 'n' number literal, '"' string literal
// (the string follows the quote), '#' or '$' a variable reference (number = index
// x 10^8), any other byte a one-character operator token.
struct QValue {
    QFixed number = 0;
    std::string text;
};
