// The rounding MulDiv shared by the quad mapping, the transitions and the sound code.
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/runtime/MulDiv.h"

namespace {

TEST(MulDivTest, RoundsHalvesAwayFromZero)
{
    struct Case { std::int64_t a, b, c; std::int32_t out; };
    const Case cases[] = {{5, 1, 2, 3},     {-5, 1, 2, -3},  {5, -1, 2, -3},  {7, 1, 3, 2},
                          {8, 1, 3, 3},     {-8, 1, 3, -3},  {1, 1, 0, -1},   {0x40000000, 8, 2, -1},
                          {1116, -320 * 804, 1 << 24, -17}, {100000, 100000, 100000, 100000}};
    for (const auto& c : cases)
        EXPECT_EQ(c.out, MulDiv(c.a, c.b, c.c)) << c.a << "*" << c.b << "/" << c.c;
}

}  // namespace
