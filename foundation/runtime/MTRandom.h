#pragma once
// MT19937 in its 1998 reference form (seeding with the 69069 generator). An index of 625
// means never seeded: the first Next seeds with 4357.
#include <cstdint>

class CByteStream;

class CMTRandom {
public:
    static constexpr int kWords = 624;
    static constexpr int kUnseeded = 625;

    void Seed(std::uint32_t seed);
    std::uint32_t Next();
    // Saves or loads the 624 words in order, then the index, 4 bytes each in memory order.
    void Exchange(CByteStream& stream);

private:
    void Regenerate();

    std::uint32_t m_State[kWords] = {};
    int m_Index = kUnseeded;
};
