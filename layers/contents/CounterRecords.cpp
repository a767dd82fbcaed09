/*
 * Evaluates counter rules against a value and picks the cell animation for each character of a
 * formatted number.
 */
#include "layers/contents/CounterRecords.h"

#include "foundation/types/SaturatedInt.h"

bool QCounterRule::Holds(QFixed v) const
{
    const QFixed a = m_First, b = m_Second;
    switch (m_Compare) {
    case 0: return a < v && v < b;
    case 1: return a <= v && v <= b;
    case 2: return v > a;
    case 3: return v >= a;
    case 4: return v < b;
    case 5: return v <= b;
    case 6: return v == a;
    case 7: return v != a;
    default: return false;
    }
}

int QCounterFormat::CharAnime(char c) const
{
    // Digits count up from the animation of '0': a base of 20 gives 27 for '7'. A negative base
    // means the format has no digit cells.
    if (c >= '0' && c <= '9')
        return m_DigitAnime < 0 ? -1 : AddSaturated(m_DigitAnime, c - '0');
    for (size_t i = 0; i < std::size(kSigns); ++i)
        if (kSigns[i] == c)
            return m_SignAnimes[i];
    return -1;
}
