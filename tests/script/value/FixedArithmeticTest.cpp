/*
 * Checks the fixed-point helpers against tables and a reference. The expected values put eight
 * decimal digits behind the point: kFixedOne / 2 squared is 25000000. Multiplication and division
 * saturate to ±kFixedMax instead of wrapping. Addition, subtraction and negation wrap. Remainder
 * and whole quotient truncate toward zero, and a zero divisor gives 0. Power reports failure as
 * kFixedMin. A seeded random run compares multiply and divide with 128-bit arithmetic.
 */
#include "script/value/FixedArithmetic.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

// The lowest int64 value. It is the edge case for wrapping and saturation, and also what
// FixedPower returns on failure.
constexpr QFixed kFixedMin = std::numeric_limits<QFixed>::min();

TEST(FixedArithmetic, MultiplicationTable)
{
    struct Case { QFixed l, r, result; };
    // Saturation depends on the product of the integer parts alone. 100000 × 100000 = 10^10
    // saturates, but 31622 × 31623 = 999982506 stays exact. 4294967296 × 0 = 0, so that row keeps
    // the exact 2147483648. The lowest value times one has a huge negative integer part and clamps
    // to -kFixedMax. 1 × 1 is 10^-16 and truncates to 0.
    const Case cases[] = {
        {100000 * kFixedOne, 100000 * kFixedOne, kFixedMax},
        {-100000 * kFixedOne, 100000 * kFixedOne, -kFixedMax},
        {kFixedOne / 2, kFixedOne / 2, 25000000},
        {-150000000, 2 * kFixedOne, -300000000},
        {99999999950000000, 150000000, 149999999925000000},   // 999999999.5 x 1.5: only integer parts saturate
        {31622 * kFixedOne, 31623 * kFixedOne, 999982506 * kFixedOne},
        {1, 1, 0},
        // Integer parts beyond 32 bits saturate by their true product.
        {5000000000 * kFixedOne, 2 * kFixedOne, kFixedMax},
        {4294967296 * kFixedOne, kFixedOne / 2, 2147483648 * kFixedOne},
        {kFixedMin, kFixedOne, -kFixedMax},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixedMultiply(c.l, c.r), c.result) << c.l << " * " << c.r;
}

TEST(FixedArithmetic, DivisionTable)
{
    struct Case { QFixed l, r, result; };
    // Quotients truncate, so 1/3 gives 33333333. A divisor below one saturates only when |l|
    // exceeds |r| × 10^9. 1000000001 / 1 passes that limit, while 10 × kFixedOne / 1 equals it and
    // stays 10^17. kFixedMin / kFixedOne has a divisor of at least one and comes back exact.
    const Case cases[] = {
        {kFixedOne, 3 * kFixedOne, 33333333},
        {2 * kFixedOne, 3 * kFixedOne, 66666666},
        {kFixedOne, -4 * kFixedOne, -25000000},
        {5 * kFixedOne, 0, 0},
        {0, 5 * kFixedOne, 0},
        {1000000001, 1, kFixedMax},                 // 10.00000001 / 0.00000001
        {10 * kFixedOne, 1, 100000000000000000},         // 10 / 0.00000001: 10^17, not saturated
        {-1000000001, 1, -kFixedMax},
        {kFixedMin, -1, kFixedMax},
        {kFixedMin, kFixedOne, kFixedMin},
        {std::numeric_limits<QFixed>::max(), kFixedOne * 1000, std::numeric_limits<QFixed>::max() / 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixedDivide(c.l, c.r), c.result) << c.l << " / " << c.r;
}

TEST(FixedArithmetic, RemainderAndWholeQuotientIncludingTheTrapCases)
{
    struct Case { QFixed l, r, remainder, quotient; };
    // Remainder takes the dividend's sign and the quotient truncates, so -7 by 3 gives -1 and -2.
    // In the last row the whole quotient 2^63 wraps and is scaled by 100000000 modulo 2^64, which
    // is 0 because that factor is even.
    const Case cases[] = {
        {550000000, 2 * kFixedOne, 150000000, 2 * kFixedOne},
        {-7 * kFixedOne, 3 * kFixedOne, -kFixedOne, -2 * kFixedOne},
        {7 * kFixedOne, 2 * kFixedOne, kFixedOne, 3 * kFixedOne},
        {-7 * kFixedOne, 2 * kFixedOne, -kFixedOne, -3 * kFixedOne},
        {750000000, 250000000, 0, 3 * kFixedOne},
        {5 * kFixedOne, 0, 0, 0},                              // zero divisor gives 0
        {kFixedMin, -1, 0, static_cast<QFixed>(static_cast<std::uint64_t>(kFixedMin) * 100000000ULL)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FixedRemainder(c.l, c.r), c.remainder) << c.l << " % " << c.r;
        EXPECT_EQ(FixedWholeQuotient(c.l, c.r), c.quotient) << c.l << " \\ " << c.r;
    }
}

TEST(FixedArithmetic, AdditionAndNegationWrap)
{
    // Two's-complement wrap: one past the maximum lands on the minimum, and negating the minimum
    // returns it.
    EXPECT_EQ(FixedAdd(std::numeric_limits<QFixed>::max(), 1), kFixedMin);
    EXPECT_EQ(FixedSubtract(kFixedMin, 1), std::numeric_limits<QFixed>::max());
    EXPECT_EQ(FixedNegate(kFixedMin), kFixedMin);
}

TEST(FixedArithmetic, PowerTable)
{
    struct Case { QFixed l, r, result; };
    // √2 truncates to 141421356. 428^1 comes back as 427 because the result passes through double.
    // Zero to a negative power, results beyond int64 and a negative base with a fractional
    // exponent all give kFixedMin. 0^0 is one, and a negative base with a whole exponent works:
    // (-2)^3 = -8.
    const Case cases[] = {
        {2 * kFixedOne, kFixedOne / 2, 141421356},
        {428, kFixedOne, 427},                    // 0.00000428 ^ 1 in double precision
        {110000000, 2 * kFixedOne, 121000000},
        {0, -kFixedOne, kFixedMin},                    // zero to a negative power
        {10 * kFixedOne, 20 * kFixedOne, kFixedMin},        // beyond int64
        {-2 * kFixedOne, kFixedOne / 2, kFixedMin},         // negative base, fractional exponent
        {0, 0, kFixedOne},
        {-2 * kFixedOne, 3 * kFixedOne, -8 * kFixedOne},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixedPower(c.l, c.r), c.result) << c.l << " ^ " << c.r;
}

// Random operands with integer parts below 2^31, checked against 128-bit arithmetic.
TEST(FixedArithmetic, MultiplyAndDivideAgreeWithWideArithmetic)
{
    // A fixed seed makes every run draw the same operands.
    std::mt19937_64 rng(20261214);
    std::uniform_int_distribution<QFixed> wide(-kFixedMax, kFixedMax);
    std::uniform_int_distribution<QFixed> narrow(-1000 * kFixedOne, 1000 * kFixedOne);
    std::uniform_int_distribution<QFixed> tiny(-kFixedOne, kFixedOne);
    for (int i = 0; i < 20000; ++i) {
        // i % 3 picks l's range and (i / 3) % 3 picks r's, so all nine pairings of wide, narrow
        // and tiny recur every nine iterations.
        const QFixed pick = i % 3;
        const QFixed l = pick == 0 ? wide(rng) : (pick == 1 ? narrow(rng) : tiny(rng));
        const QFixed r = (i / 3) % 3 == 0 ? wide(rng) : ((i / 3) % 3 == 1 ? narrow(rng) : tiny(rng));

        // The product of the truncated integer parts, kept in 128 bits so that wide × wide cannot
        // overflow. It alone decides saturation at ±10^9.
        const __int128 p = static_cast<__int128>(l / kFixedOne) * (r / kFixedOne);
        QFixed product;
        if (p >= 1000000000)
            product = kFixedMax;
        else if (p <= -1000000000)
            product = -kFixedMax;
        else
            product = static_cast<QFixed>(static_cast<__int128>(l) * r / kFixedOne);
        ASSERT_EQ(FixedMultiply(l, r), product) << l << " * " << r;

        QFixed quotient;
        const __int128 a = l < 0 ? -static_cast<__int128>(l) : l;
        const __int128 b = r < 0 ? -static_cast<__int128>(r) : r;
        if (l == 0 || r == 0)
            quotient = 0;
        else if (b < kFixedOne && a > b * 1000000000)
            quotient = ((l < 0) != (r < 0)) ? -kFixedMax : kFixedMax;
        else
            quotient = static_cast<QFixed>(static_cast<__int128>(l) * kFixedOne / r);
        ASSERT_EQ(FixedDivide(l, r), quotient) << l << " / " << r;
    }
}

} // namespace
