#include "foundation/archive/Lzss.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/runtime/EndAskStride.h"

// The ring is never materialised: output byte o went to ring position (4078 + o) mod 4096,
// so a reference at ring position p, taken when o bytes are out, copies from output index
// o - d with d = (4078 + o - p) mod 4096 (d = 0 meaning 4096). A source index below 0 is a
// byte of the initial zero ring.
//
// Two loops share the work. The careful one takes one item at a time with every end check,
// copies byte by byte where a reference overlaps its own output or reaches into the zero
// ring, and cuts the last reference at the decoded size. It runs the first 4096 bytes (where
// references may reach before the output) and the end of the stream. In between, a whole
// group at a time goes through the fast loop: with 25 stream bytes and 176 output bytes
// left, no check inside the group can fail, so it runs without them and copies in 8- and
// 16-byte moves that may write up to 29 bytes past an item's end; the next items overwrite
// them before anything reads them.
//
// A decode that answers an end stops the fast loop at the next look's point instead of the
// output's end; the careful loop then takes the few items up to it, and the look is made at
// the next group's start.

namespace {

constexpr std::size_t kRingMask = kLzssRingSize - 1;
// A group reads at most a flag byte and 8 references (17 bytes); literals are moved 8 bytes
// at a time, so the fast loop wants 8 more.
constexpr std::ptrdiff_t kFastInput = 17 + 8;
// A group writes at most 8 x 18 bytes; the last wide copy may reach 32 bytes past its start.
constexpr std::size_t kFastOutput = 8 * kLzssLongestMatch + 32;

inline void Move8(std::uint8_t* to, const std::uint8_t* from)
{
    std::uint64_t word;
    std::memcpy(&word, from, 8);
    std::memcpy(to, &word, 8);
}

inline void Move16(std::uint8_t* to, const std::uint8_t* from)
{
    std::uint64_t words[2];
    std::memcpy(words, from, 16);
    std::memcpy(to, words, 16);
}

inline void Store8(std::uint8_t* to, std::uint64_t word)
{
    std::memcpy(to, &word, 8);
}

// Copies length (3..18) bytes from distance d back, as the byte-by-byte copy would: where
// d < length the copy repeats the last d bytes. Writes up to 32 bytes. Loads are taken from
// bytes already final and, where it can be helped, not from bytes just stored, which the
// processor would first have to write out.
inline void CopyReference(std::uint8_t* to, std::size_t d, std::size_t length)
{
    const std::uint8_t* from = to - d;
    if (d >= length) {
        // Apart: the first 16 bytes, and for 17 or 18 the 16 that end the copy.
        Move16(to, from);
        if (length > 16)
            Move16(to + length - 16, from + length - 16);
        return;
    }
    if (d > 16) {
        // 17 back and 18 long: the second load sees the first store.
        Move16(to, from);
        Move16(to + 16, from + 16);
        return;
    }
    if (d >= 8) {
        // Overlapping with a period of 8 to 16: one load holds a whole period, stored once
        // per period (the bytes after the period in each store are overwritten by the next).
        std::uint64_t period[2];
        std::memcpy(period, from, 16);
        for (std::size_t k = 0; k < length; k += d)
            std::memcpy(to + k, period, 16);
        return;
    }
    std::uint64_t pattern;
    switch (d) {
    case 1:
        pattern = from[0] * 0x0101010101010101u;
        break;
    case 2: {
        std::uint16_t pair;
        std::memcpy(&pair, from, 2);
        pattern = pair * 0x0001000100010001u;
        break;
    }
    case 4: {
        std::uint32_t quad;
        std::memcpy(&quad, from, 4);
        pattern = quad | static_cast<std::uint64_t>(quad) << 32;
        break;
    }
    default:  // periods 3, 5, 6 and 7
        for (std::size_t k = 0; k < length; ++k)
            to[k] = from[k];
        return;
    }
    Store8(to, pattern);
    Store8(to + 8, pattern);
    Store8(to + 16, pattern);
}

// Whole groups while the room for one is there; o is at least 4096, so no reference reaches
// into the zero ring.
void DecodeGroups(const std::uint8_t*& in, const std::uint8_t* inEnd, std::uint8_t* out, std::size_t& o,
                  std::size_t size)
{
    while (inEnd - in >= kFastInput && size - o >= kFastOutput) {
        unsigned flags = *in++;
        if (flags == 0xFF) {
            Move8(out + o, in);
            in += 8;
            o += 8;
            continue;
        }
        unsigned left = 8;
        while (left != 0) {
            if (flags & 1) {
                // The run of literals up to the next reference bit, moved as 8 bytes.
                const unsigned run = static_cast<unsigned>(std::countr_zero(~flags));
                Move8(out + o, in);
                in += run;
                o += run;
                flags >>= run;
                left -= run;
                continue;
            }
            const unsigned p = in[0] | ((in[1] & 0xF0u) << 4);
            const std::size_t length = (in[1] & 0x0Fu) + kLzssShortestMatch;
            in += 2;
            const std::size_t d = ((kLzssStartPosition + o - p - 1) & kRingMask) + 1;
            CopyReference(out + o, d, length);
            o += length;
            flags >>= 1;
            --left;
        }
    }
}

} // namespace

int CLzssCodec::LzssDecode(const std::uint8_t* stream, std::size_t streamLength,
                           std::uint8_t** output, unsigned size, bool allocate, std::size_t* used,
                           bool endAnswering)
{
    if (used)
        *used = 0;
    if (size == 0)
        return 1;
    if (allocate)
        *output = new std::uint8_t[size];
    std::uint8_t* out = *output;
    const std::uint8_t* in = stream;
    const std::uint8_t* const inEnd = stream + streamLength;
    std::size_t o = 0;
    unsigned flags = 0;  // bits 0..7 the flag byte, bit 8 upward a counter of bits left
    // The output offset at which the end is next asked: the size when it never is.
    std::size_t look = endAnswering ? std::min<std::size_t>(size, kEndAskStrideBytes) : size;

    while (o < size) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (o >= look) {
                if (IsThreadEndAsked()) {
                    if (used)
                        *used = static_cast<std::size_t>(in - stream);
                    return 3;
                }
                look = std::min<std::size_t>(size, o + kEndAskStrideBytes);
            }
            if (o >= kLzssRingSize) {
                DecodeGroups(in, inEnd, out, o, look);
                if (o >= size)
                    break;
            }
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
        std::size_t d = (kLzssStartPosition + o - p) & kRingMask;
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
    if (used)
        *used = static_cast<std::size_t>(in - stream);
    if (o < size) {
        std::memset(out + o, 0, size - o);
        return 2;
    }
    return 0;
}
