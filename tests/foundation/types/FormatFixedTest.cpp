/*
 * Tests that FormatFixed writes a hundred-millionths value as decimal text, dropping trailing
 * zeros and a bare point but keeping the leading zeros after it, so 123 prints as 0.00000123.
 */
#include "foundation/types/FormatFixed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(FormatFixedTest, Table)
{
    struct Case {
        std::int64_t value;
        const char* text;
    };
    // The int64 minimum is printed exactly, although its magnitude has no positive int64.
    const Case cases[] = {
        {150000000, "1.5"},
        {100000000, "1"},
        {0, "0"},
        {-50000000, "-0.5"},
        {50000000, "0.5"},
        {123, "0.00000123"},
        {-1, "-0.00000001"},
        {1000000000, "10"},
        {-200000000, "-2"},
        {99999999999999999, "999999999.99999999"},
        {std::numeric_limits<std::int64_t>::max(), "92233720368.54775807"},
        {std::numeric_limits<std::int64_t>::min(), "-92233720368.54775808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.value), c.text) << c.value;
}

} // namespace
