#pragma once
// number x numerator / denominator with an exact (128-bit) product, rounded to the
// nearest integer with halves away from zero. A zero denominator or a result
// outside 32 bits gives -1, as the system routine of the same name does.
#include <cstdint>

inline int32_t MulDiv(int64_t number, int64_t numerator, int64_t denominator)
{
    if (denominator == 0)
        return -1;
    const __int128 product = static_cast<__int128>(number) * numerator;
    __int128 quotient = product / denominator;
    const __int128 remainder = product % denominator;
    const __int128 absRemainder = remainder < 0 ? -remainder : remainder;
    const __int128 absDenominator = denominator < 0 ? -static_cast<__int128>(denominator) : denominator;
    if (2 * absRemainder >= absDenominator)
        quotient += ((product < 0) != (denominator < 0)) ? -1 : 1;
    if (quotient > INT32_MAX || quotient < INT32_MIN)
        return -1;
    return static_cast<int32_t>(quotient);
}

// MulDiv(number, numerator, 2^shift) for shift 1..62 by shifts, with the same result: the
// magnitude plus half the divisor, shifted, carries the sign of the product.
inline int32_t MulDivPow2(int64_t number, int64_t numerator, int shift)
{
    const __int128 product = static_cast<__int128>(number) * numerator;
    const __int128 magnitude = product < 0 ? -product : product;
    const __int128 rounded = (magnitude + (static_cast<__int128>(1) << (shift - 1))) >> shift;
    const __int128 quotient = product < 0 ? -rounded : rounded;
    if (quotient > INT32_MAX || quotient < INT32_MIN)
        return -1;
    return static_cast<int32_t>(quotient);
}
