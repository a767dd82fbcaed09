#pragma once
// The game core's random source: one Mersenne Twister state, seeded once at start-up and
// saved with the game (the 624 state words, then the index).
#include "foundation/runtime/MTRandom.h"
#include "foundation/services/RandomHolder.h"

#include <cstdint>

class CByteStream;

class CMTRandomHolder : public QRandomHolder {
public:
    void Seed(std::uint32_t seed) { m_Random.Seed(seed); }
    std::uint32_t Next() override { return m_Random.Next(); }
    // Saves or loads the state through the stream, by its direction.
    void Exchange(CByteStream& stream) { m_Random.Exchange(stream); }

private:
    CMTRandom m_Random;
};
