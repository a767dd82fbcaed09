/*
 * Implements the Mersenne Twister over 624 words of state. Seed fills the words, Regenerate twists
 * all of them at once, and Next hands them out one by one with tempering, regenerating when the
 * index reaches the end. Exchange saves or restores the words and the index through a byte stream.
 */
#include "foundation/runtime/MTRandom.h"

#include "foundation/runtime/ByteStream.h"

void CMTRandom::Seed(std::uint32_t seed)
{
    // Each word takes the high 16 bits of one step of the 69069 generator, and its low half takes
    // the high 16 bits of the next step, so there are two steps per word.
    for (auto& word : m_State) {
        word = seed & 0xFFFF0000u;
        seed = 69069u * seed + 1u;
        word |= seed >> 16;
        seed = 69069u * seed + 1u;
    }
    // Index kWords makes the first Next regenerate before it hands out a word.
    m_Index = kWords;
}

void CMTRandom::Regenerate()
{
    constexpr std::uint32_t kUpper = 0x80000000u, kLower = 0x7FFFFFFFu, kMatrix = 0x9908B0DFu;
    constexpr int kMiddle = 397;
    for (int k = 0; k < kWords; ++k) {
        // The modulo wrap lets the update run in one loop; for k of 227 and above, (k + kMiddle) %
        // kWords names a word already twisted in this pass.
        std::uint32_t y = (m_State[k] & kUpper) | (m_State[(k + 1) % kWords] & kLower);
        m_State[k] = m_State[(k + kMiddle) % kWords] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
    }
    m_Index = 0;
}

std::uint32_t CMTRandom::Next()
{
    // A loaded index outside 0..623 (other than "never seeded") counts as 624.
    if (m_Index == kUnseeded)
        Seed(4357);
    if (m_Index < 0 || m_Index >= kWords)
        Regenerate();
    // The tempering below works on a copy, so the stored word is unchanged.
    std::uint32_t y = m_State[m_Index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

void CMTRandom::Exchange(CByteStream& stream)
{
    for (auto& word : m_State)
        stream.Exchange(word);
    // The index is saved too, so a restored generator continues mid-block where the saved one
    // stopped.
    stream.Exchange(m_Index);
}
