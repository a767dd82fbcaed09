/*
 * Fuzzes the number formatter by building random formats from known format pieces, malformed ones
 * included. Each format is parsed and applied to a random fixed-point value, and the resulting
 * text must fit within the length GetMaxLength reports for that parsed format.
 */
#include "script/format/QNumConvert.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>

namespace {

// Counters size their cells by GetMaxLength: no format and number may pass it.
TEST(GetMaxLength, HoldsForRandomFormatsAndNumbers)
{
    const char* pieces[] = {"W", "P", "Z", "M", "S", "C", "A", "N", "RO", "RD", "RU", "F0", "F*",
                            "F\x81\x9B", "I3", "I7", "I10", "X1", "X3", "X9", "D0", "D2", "D8",
                            "L-5", "G7.5", "L0", "G999999999"};
    // A fixed seed keeps every run on the same 5000 cases, so a failure can be reproduced from its
    // printed format and value.
    std::mt19937_64 rng(611);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> count(0, 6);
    std::uniform_int_distribution<QFixed> any(std::numeric_limits<QFixed>::min(), std::numeric_limits<QFixed>::max());
    // Odd iterations draw from the whole QFixed range and even ones from about plus or minus
    // 100000. This way, values past the clamp and ordinary values both appear.
    std::uniform_int_distribution<QFixed> small(-100000 * kFixedOne, 100000 * kFixedOne);
    for (int i = 0; i < 5000; ++i) {
        std::string format;
        for (int n = count(rng); n > 0; --n)
            format += pieces[pick(rng)];
        QNumConvertFormat f;
        f.StrToFormat(format);
        f.m_FullWidth = false;   // the bound counts bytes before widening
        const QFixed v = i % 2 ? any(rng) : small(rng);
        const std::string text = QNumConvert::DoubleToStr(v, &f);
        ASSERT_LE(static_cast<std::int32_t>(text.size()), f.GetMaxLength()) << format << " " << v << " " << text;
    }
}

} // namespace
