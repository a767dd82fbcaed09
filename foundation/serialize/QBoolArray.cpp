/*
 * Keeps a bit array in 32-bit words with every bit at and above the size held at zero. Resize and
 * SetWord mask the last word, while Set ignores out-of-range bits and Get reports them as false.
 */
#include "foundation/serialize/QBoolArray.h"

void QBoolArray::Resize(std::uint32_t n)
{
    if (n == 0) {
        Clear();
        return;
    }
    m_Size = n;
    // WordsFor rounds up; e.g. n = 40 needs 2 words.
    m_Words.resize(static_cast<std::size_t>(WordsFor(n)), 0);
    // When n is a multiple of 32 the last word is full, so no mask is needed (and a shift by 32 is
    // avoided).
    if (n % 32 != 0)
        m_Words.back() &= (1u << (n % 32)) - 1;
}

void QBoolArray::Clear()
{
    m_Words.clear();
    m_Size = 0;
}

void QBoolArray::Set(std::uint32_t bit, bool value)
{
    if (bit >= m_Size)
        return;
    const std::uint32_t mask = 1u << (bit % 32);
    if (value)
        m_Words[bit / 32] |= mask;
    else
        m_Words[bit / 32] &= ~mask;
}

bool QBoolArray::Get(std::uint32_t bit) const
{
    if (bit >= m_Size)
        return false;
    return (m_Words[bit / 32] >> (bit % 32)) & 1;
}

void QBoolArray::SetWord(std::size_t index, std::uint32_t word)
{
    // The last word keeps no bits at or above the size.
    if (index + 1 == m_Words.size() && m_Size % 32 != 0)
        word &= (1u << (m_Size % 32)) - 1;
    m_Words[index] = word;
}
