// The rounding MulDiv shared by the quad mapping, the transitions and the sound code.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "foundation/runtime/MulDiv.h"

namespace {

// Worked cases: 5/2 = 2.5 gives 3 and -2.5 gives -3; 7/3 gives 2 and 8/3 gives 3. A zero divisor
// gives -1. 0x40000000*8/2 = 2^32 does not fit 32 bits and also gives -1. 1116*-257280/2^24 is
// about -17.1, so it gives -17.
TEST(MulDivTest, RoundsHalvesAwayFromZero)
{
    struct Case { std::int64_t a, b, c; std::int32_t out; };
    const Case cases[] = {{5, 1, 2, 3},     {-5, 1, 2, -3},  {5, -1, 2, -3},  {7, 1, 3, 2},
                          {8, 1, 3, 3},     {-8, 1, 3, -3},  {1, 1, 0, -1},   {0x40000000, 8, 2, -1},
                          {1116, -320 * 804, 1 << 24, -17}, {100000, 100000, 100000, 100000}};
    for (const auto& c : cases)
        EXPECT_EQ(c.out, MulDiv(c.a, c.b, c.c)) << c.a << "*" << c.b << "/" << c.c;
}

// MulDivPow2 takes a shift instead of a divisor and must round exactly as MulDiv does. The edge
// values plus random values, shifted right by random amounts to spread their sizes, are checked at
// four shifts.
TEST(MulDivTest, PowerOfTwoDivisorByShiftsGivesTheSameResult)
{
    std::mt19937_64 random(5);
    const std::int64_t edges[] = {0, 1, -1, 1 << 23, -(1 << 23), (1 << 23) - 1, INT32_MAX, INT32_MIN, INT64_MAX / 2};
    for (int shift : {1, 8, 24, 40}) {
        for (std::int64_t a : edges)
            for (std::int64_t b : edges)
                ASSERT_EQ(MulDiv(a, b, std::int64_t{1} << shift), MulDivPow2(a, b, shift)) << a << "*" << b << ">>" << shift;
        for (int i = 0; i < 20000; ++i) {
            const auto a = static_cast<std::int64_t>(random()) >> (random() % 63);
            const auto b = static_cast<std::int64_t>(random()) >> (random() % 63);
            ASSERT_EQ(MulDiv(a, b, std::int64_t{1} << shift), MulDivPow2(a, b, shift)) << a << "*" << b << ">>" << shift;
        }
    }
}

}  // namespace
