// The scrambling behind the "QPK1" tag: the content XORed with a keyed byte stream (a 32-bit
// linear congruential generator seeded with the tag). XOR makes it its own inverse.
#include <cstddef>
#include <cstdint>

#include "foundation/files/DataFile.h"

void ScrambleQpk(std::uint8_t* bytes, std::size_t count)
{
    std::uint32_t state = 0x51504B31u;  // "QPK1"
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] ^= static_cast<std::uint8_t>(state >> 24);
    }
}
