#pragma once
// The LZSS encoder of pack-archive members and .qga pictures (see Lzss.h for the stream).
// Matches are searched in binary trees, one per first byte, over a 4096-byte ring.
// One object serves any number of calls; it is large (about 30 KB), keep it off small stacks.
#include <cstdint>
#include <memory>

class CLzssEncoder {
public:
    // Inputs of at most minimumSize bytes are refused at once (8 for the folder packer,
    // 16 for the picture converter).
    explicit CLzssEncoder(std::uint32_t minimumSize = 8);

    // Encodes size bytes of source. allocate false: a count-only trial; true: output gets
    // a new buffer of size - 8 bytes holding the stream. outputCount receives the stream
    // length (on failure the count reached when the encoder gave up; untouched when the
    // input was too small). 0: success, the stream is shorter than size - 8 bytes;
    // 1: input too small or output not short enough (output is then null).
    // Both modes give the same count for the same input.
    int LzssEncode(const std::uint8_t* source, std::unique_ptr<std::uint8_t[]>& output,
                   std::uint32_t size, std::uint32_t& outputCount, bool allocate);

private:
    static constexpr int kRing = 4096;
    static constexpr int kLongest = 18;
    static constexpr int kEmpty = kRing;  // no node

    void InitTree();
    void InsertNode(int r);
    void DeleteNode(int p);

    std::uint32_t m_MinimumSize;
    std::uint8_t m_Ring[kRing + kLongest - 1];  // positions 4096..4112 mirror 0..16
    int m_Left[kRing + 1];
    int m_Right[kRing + 257];                   // 4097..4352: the roots, one per first byte
    int m_Parent[kRing + 1];
    int m_MatchPosition = 0;
    int m_MatchLength = 0;
};
