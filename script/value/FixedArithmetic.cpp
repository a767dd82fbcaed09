#include "script/value/FixedArithmetic.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using u64 = std::uint64_t;

constexpr QFixed kInt64Min = std::numeric_limits<QFixed>::min();

// Truncated quotient that wraps INT64_MIN / -1 instead of trapping; r != 0.
QFixed WrappingQuotient(QFixed l, QFixed r)
{
    if (r == -1)
        return FixedNegate(l);
    return l / r;
}

} // namespace

QFixed FixedAdd(QFixed l, QFixed r) { return static_cast<QFixed>(static_cast<u64>(l) + static_cast<u64>(r)); }
QFixed FixedSubtract(QFixed l, QFixed r) { return static_cast<QFixed>(static_cast<u64>(l) - static_cast<u64>(r)); }
QFixed FixedNegate(QFixed r) { return static_cast<QFixed>(0 - static_cast<u64>(r)); }

QFixed FixedMultiply(QFixed l, QFixed r)
{
    // Saturation is decided by the true integer parts, not parts cut to 32 bits.
    const __int128 product = static_cast<__int128>(l / kFixedOne) * (r / kFixedOne);
    if (product >= 1000000000)
        return kFixedMax;
    if (product <= -1000000000)
        return -kFixedMax;
    // Below that bound both integer parts are under 10^9, or one is 0 and the
    // product is smaller than the other operand: the quotient fits in 64 bits
    // (it may pass kFixedMax, which only the integer parts decide).
    return static_cast<QFixed>(static_cast<__int128>(l) * r / kFixedOne);
}

QFixed FixedDivide(QFixed l, QFixed r)
{
    if (l == 0 || r == 0)
        return 0;
    const bool negative = (l < 0) != (r < 0);
    const u64 a = l < 0 ? 0 - static_cast<u64>(l) : static_cast<u64>(l);
    const u64 b = r < 0 ? 0 - static_cast<u64>(r) : static_cast<u64>(r);
    if (b < static_cast<u64>(kFixedOne) && static_cast<unsigned __int128>(a) > static_cast<unsigned __int128>(b) * 1000000000u)
        return negative ? -kFixedMax : kFixedMax;
    // At most 10^17 when b < 1.0, at most a when b >= 1.0; both fit after the sign.
    const unsigned __int128 q = static_cast<unsigned __int128>(a) * static_cast<u64>(kFixedOne) / b;
    const u64 magnitude = static_cast<u64>(q);
    return static_cast<QFixed>(negative ? 0 - magnitude : magnitude);
}

QFixed FixedRemainder(QFixed l, QFixed r)
{
    if (r == 0)
        return 0;
    const QFixed q = WrappingQuotient(l, r);
    return FixedSubtract(l, static_cast<QFixed>(static_cast<u64>(q) * static_cast<u64>(r)));
}

QFixed FixedWholeQuotient(QFixed l, QFixed r)
{
    if (r == 0)
        return 0;
    const QFixed q = WrappingQuotient(l, r);
    return static_cast<QFixed>(static_cast<u64>(q) * static_cast<u64>(kFixedOne));
}

QFixed FixedPower(QFixed l, QFixed r)
{
    const double result = std::pow(static_cast<double>(l) * 0.00000001, static_cast<double>(r) * 0.00000001) * 100000000.0;
    // 2^63 is exact in double; the range is checked before the conversion.
    constexpr double kLimit = 9223372036854775808.0;
    if (!std::isfinite(result) || result >= kLimit || result < -kLimit)
        return kInt64Min;
    return static_cast<QFixed>(result);
}
