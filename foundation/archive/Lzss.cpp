#include "foundation/archive/Lzss.h"

#include <cstring>

// The ring is never materialised: output byte o went to ring position (4078 + o) mod 4096,
// so a reference at ring position p, taken when o bytes are out, copies from output index
// o - d with d = (4078 + o - p) mod 4096 (d = 0 meaning 4096). A source index below 0 is a
// byte of the initial zero ring. Copying byte by byte keeps overlapping references exact.
int CLzssCodec::LzssDecode(const std::uint8_t* stream, std::size_t streamLength,
                           std::uint8_t** output, unsigned size, bool allocate)
{
    if (size == 0)
        return 1;
    if (allocate)
        *output = new std::uint8_t[size];
    std::uint8_t* out = *output;
    const std::uint8_t* in = stream;
    const std::uint8_t* const inEnd = stream + streamLength;
    std::size_t o = 0;
    unsigned flags = 0;  // bits 0..7 the flag byte, bit 8 upward a counter of bits left

    while (o < size) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (in == inEnd)
                break;
            flags = *in++ | 0xFF00u;
        }
        if (flags & 1) {
            if (in == inEnd)
                break;
            out[o++] = *in++;
            continue;
        }
        if (inEnd - in < 2)
            break;
        const unsigned p = in[0] | ((in[1] & 0xF0u) << 4);
        std::size_t length = (in[1] & 0x0Fu) + kLzssShortestMatch;
        in += 2;
        if (length > size - o)
            length = size - o;
        std::size_t d = (kLzssStartPosition + o - p) & (kLzssRingSize - 1);
        if (d == 0)
            d = kLzssRingSize;
        if (o >= d && d >= length) {
            std::memcpy(out + o, out + o - d, length);  // no overlap, no zero ring
            o += length;
        } else {
            for (std::size_t k = 0; k < length; ++k, ++o)
                out[o] = o >= d ? out[o - d] : 0;
        }
    }
    if (o < size) {
        std::memset(out + o, 0, size - o);
        return 2;
    }
    return 0;
}
