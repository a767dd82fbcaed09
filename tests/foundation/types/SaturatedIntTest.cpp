// Ints from wide values and sums that stop at the ends of an int.
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/types/SaturatedInt.h"


namespace {

constexpr std::int32_t kMax = 2147483647;
// Spelled this way because 2147483648 does not fit an int literal.
constexpr std::int32_t kMin = -2147483647 - 1;

// Only results outside the int range are clamped: kMin + kMax is exactly -1, while 0 - kMin would
// be 2^31 and stops at kMax.
TEST(SaturatedInt, SumsAndDifferencesStopAtTheEnds)
{
    const struct {
        std::int32_t a, b;
        std::int32_t sum, difference;
    } cases[] = {
        {100, 28, 128, 72},
        {-5, 7, 2, -12},
        {kMax, 1, kMax, kMax - 1},
        {kMax, kMax, kMax, 0},
        {kMin, -1, kMin, kMin + 1},
        {kMin, kMax, -1, kMin},
        {0, kMin, kMin, kMax},
        {kMax, kMin, -1, kMax},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddSaturated(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(SubtractSaturated(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
    // 2^40 is far past either end, so it clamps; -12345 fits and comes back unchanged.
    EXPECT_EQ(SaturateToInt(std::int64_t{1} << 40), kMax);
    EXPECT_EQ(SaturateToInt(-(std::int64_t{1} << 40)), kMin);
    EXPECT_EQ(SaturateToInt(-12345), -12345);
}

} // namespace
