#pragma once
// The LZSS stream of pack-archive members and .qga pictures: groups of one flag byte (bit 0
// first; 1 = literal byte, 0 = two-byte reference) and up to 8 items. A reference b0 b1 names
// ring position b0 | (b1 & 0xF0) << 4 and length (b1 & 0x0F) + 3. The 4096-byte ring starts
// zero-filled and receives output from position 4078 on. No header, no end marker: the
// decoded size comes from the container.
#include <cstddef>
#include <cstdint>

constexpr unsigned kLzssRingSize = 4096;
constexpr unsigned kLzssLongestMatch = 18;
constexpr unsigned kLzssShortestMatch = 3;
constexpr unsigned kLzssStartPosition = kLzssRingSize - kLzssLongestMatch;  // 4078

// Largest output any stream of streamLength bytes can give: a full group is 17 bytes
// (flag and 8 references) for 144 bytes, plus one partial group. Sizes above it are
// impossible and are refused before allocating.
constexpr std::uint64_t LzssDecodedSizeLimit(std::uint64_t streamLength)
{
    return streamLength / 17 * 144 + 144;
}

class CLzssCodec {
public:
    // Decodes exactly size bytes from the streamLength bytes at stream. With allocate the
    // output is made with new[] and stored in *output (free it with delete[]); otherwise
    // *output must point to at least size bytes. Never reads past streamLength nor writes
    // past size.
    // 0: size bytes produced; 1: size 0 (nothing allocated, read or written);
    // 2: the stream ran out first: the rest of the output is zero-filled.
    // used, when given, receives the number of stream bytes taken: a whole stream of exactly
    // size bytes takes all its bytes (the last flag byte's unused bits and the unneeded part
    // of a last reference included).
    // With endAnswering the calling thread's end check is asked once for every few megabytes
    // of output (EndAskStride.h): 3 when it stopped there, the output from that point on left
    // as it was.
    int LzssDecode(const std::uint8_t* stream, std::size_t streamLength, std::uint8_t** output,
                   unsigned size, bool allocate, std::size_t* used = nullptr, bool endAnswering = false);
};
