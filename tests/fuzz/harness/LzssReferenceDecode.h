#pragma once
// The plainest LZSS decoder: one item at a time, one byte at a time, every check on every
// byte, the ring held as 4096 real bytes. Tests and the differential fuzz target hold the
// engine's decoder to it: same bytes, same result, for any stream and size.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "foundation/archive/Lzss.h"

// Decodes size bytes into out (size bytes); 0 when all came from the stream, 2 when it ran
// out first (the rest is zero). size must not be 0. used, when given, receives the number of
// stream bytes taken.
inline int LzssReferenceDecode(const std::uint8_t* stream, std::size_t streamLength, std::uint8_t* out,
                               std::size_t size, std::size_t* used = nullptr)
{
    std::uint8_t ring[kLzssRingSize] = {};
    std::size_t r = kLzssStartPosition;
    std::size_t in = 0;
    std::size_t o = 0;
    const auto put = [&](std::uint8_t byte) {
        out[o++] = byte;
        ring[r] = byte;
        r = (r + 1) % kLzssRingSize;
    };
    while (o < size) {
        if (in == streamLength)
            break;
        const unsigned flags = stream[in++];
        for (int bit = 0; bit < 8 && o < size; ++bit) {
            if (flags >> bit & 1) {
                if (in == streamLength)
                    goto end;
                put(stream[in++]);
                continue;
            }
            if (streamLength - in < 2)
                goto end;
            const std::size_t p = stream[in] | (stream[in + 1] & 0xF0u) << 4;
            const std::size_t length = (stream[in + 1] & 0x0Fu) + kLzssShortestMatch;
            in += 2;
            for (std::size_t k = 0; k < length && o < size; ++k)
                put(ring[(p + k) % kLzssRingSize]);
        }
    }
end:
    if (used)
        *used = in;
    if (o < size) {
        std::memset(out + o, 0, size - o);
        return 2;
    }
    return 0;
}
