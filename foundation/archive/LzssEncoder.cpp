/*
 * Compresses a buffer into the LZSS stream that CLzssCodec reads. LzssEncode keeps an 18-byte
 * lookahead at ring position r and writes new bytes at s, 18 positions ahead of r. For each byte
 * taken in, DeleteNode drops the oldest string at s and InsertNode adds the string at r, which
 * also reports the longest earlier match. Tree and ring carry over between calls, so InitTree runs
 * at each encode's start.
 */
#include "foundation/archive/LzssEncoder.h"

#include <bit>
#include <cstring>
#include <new>

#include "foundation/archive/Lzss.h"

CLzssEncoder::CLzssEncoder(std::uint32_t minimumSize) : m_MinimumSize(minimumSize)
{
    InitTree();
}

void CLzssEncoder::InitTree()
{
    // Roots sit at kRing + 1 + first byte and use only their right link; kEmpty in m_Parent marks
    // a position in no tree, which DeleteNode skips.
    for (int i = kRing + 1; i <= kRing + 256; ++i)
        m_Right[i] = kEmpty;
    for (int i = 0; i < kRing; ++i)
        m_Parent[i] = kEmpty;
    std::memset(m_Ring, 0, sizeof m_Ring);
}

namespace {

std::uint64_t Load64(const std::uint8_t* p)
{
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Length of the common prefix of two 18-byte strings whose first bytes are equal (1..18),
// with cmp = a - b at the first difference. Eight bytes at a time; byte order of the loads
// is little-endian, so the lowest set bit of the difference marks the first differing byte.
static_assert(std::endian::native == std::endian::little);

int CompareFrom1(const std::uint8_t* a, const std::uint8_t* b, int& cmp)
{
    // Loads read up to 16 bytes past a; the 17 mirrored bytes after the ring's end keep them
    // inside m_Ring.
    for (int at = 1; at < 17; at += 8) {
        const std::uint64_t diff = Load64(a + at) ^ Load64(b + at);
        if (diff != 0) {
            const int i = at + __builtin_ctzll(diff) / 8;
            cmp = a[i] - b[i];
            return i;
        }
    }
    cmp = a[17] - b[17];
    return cmp != 0 ? 17 : 18;
}

}  // namespace

// Inserts the 18-byte string at r into the tree of its first byte and leaves the longest
// match met on the way in m_MatchPosition / m_MatchLength. A full match replaces the older
// node, so later searches find the newer of two equal strings.
void CLzssEncoder::InsertNode(int r)
{
    const std::uint8_t* key = &m_Ring[r];
    int cmp = 1;
    int p = kRing + 1 + key[0];
    m_Right[r] = m_Left[r] = kEmpty;
    m_MatchLength = 0;
    for (;;) {
        if (cmp >= 0) {
            if (m_Right[p] != kEmpty) {
                p = m_Right[p];
            } else {
                m_Right[p] = r;
                m_Parent[r] = p;
                return;
            }
        } else {
            if (m_Left[p] != kEmpty) {
                p = m_Left[p];
            } else {
                m_Left[p] = r;
                m_Parent[r] = p;
                return;
            }
        }
        const int i = CompareFrom1(key, &m_Ring[p], cmp);
        // A first difference at byte 5 gives i = 5, kept only if longer than any match met so far.
        if (i > m_MatchLength) {
            m_MatchPosition = p;
            if ((m_MatchLength = i) >= kLongest)
                break;
        }
    }
    // On a full match r takes p's parent and children; where a child is kEmpty, the parent write
    // lands in the spare slot m_Parent[kRing].
    m_Parent[r] = m_Parent[p];
    m_Left[r] = m_Left[p];
    m_Right[r] = m_Right[p];
    m_Parent[m_Left[p]] = r;
    m_Parent[m_Right[p]] = r;
    if (m_Right[m_Parent[p]] == p)
        m_Right[m_Parent[p]] = r;
    else
        m_Left[m_Parent[p]] = r;
    m_Parent[p] = kEmpty;
}

void CLzssEncoder::DeleteNode(int p)
{
    if (m_Parent[p] == kEmpty)
        return;
    int q;
    if (m_Right[p] == kEmpty) {
        q = m_Left[p];
    } else if (m_Left[p] == kEmpty) {
        q = m_Right[p];
    } else {
        // With two children, q is the rightmost node of p's left subtree; unless that is p's left
        // child, its left subtree first takes its place.
        q = m_Left[p];
        if (m_Right[q] != kEmpty) {
            do
                q = m_Right[q];
            while (m_Right[q] != kEmpty);
            m_Right[m_Parent[q]] = m_Left[q];
            m_Parent[m_Left[q]] = m_Parent[q];
            m_Left[q] = m_Left[p];
            m_Parent[m_Left[p]] = q;
        }
        m_Right[q] = m_Right[p];
        m_Parent[m_Right[p]] = q;
    }
    m_Parent[q] = m_Parent[p];
    if (m_Right[m_Parent[p]] == p)
        m_Right[m_Parent[p]] = q;
    else
        m_Left[m_Parent[p]] = q;
    m_Parent[p] = kEmpty;
}

int CLzssEncoder::LzssEncode(const std::uint8_t* source, std::unique_ptr<std::uint8_t[]>& output,
                             std::uint32_t size, std::uint32_t& outputCount, bool allocate)
{
    output.reset();
    // size <= 8 also keeps size - 8 from wrapping.
    if (size <= m_MinimumSize || size <= 8)
        return 1;
    // The stream must end below this many bytes to be worth keeping.
    const std::uint32_t limit = size - 8;

    InitTree();
    int length = static_cast<int>(size < kLongest ? size : kLongest);  // lookahead
    int r = kLzssStartPosition;
    int s = 0;
    std::memcpy(&m_Ring[r], source, length);
    std::uint32_t read = static_cast<std::uint32_t>(length);
    // These 18 strings start in the zero ring the decoder also starts with, so the first bytes can
    // be coded as references into those zeros.
    for (int i = 1; i <= kLongest; ++i)
        InsertNode(r - i);
    InsertNode(r);

    std::uint32_t count = 0;
    std::uint8_t* out = nullptr;
    if (allocate) {
        output.reset(new (std::nothrow) std::uint8_t[limit]);
        if (!output)
            return 1;
        out = output.get();
    }
    std::uint8_t group[17];
    group[0] = 0;
    int groupSize = 1;
    unsigned mask = 1;

    do {
        // Near the end a match may run past the lookahead: a match of 10 with 4 bytes left is cut
        // to 4.
        if (m_MatchLength > length)
            m_MatchLength = length;
        // References code lengths from 3 up; a shorter match goes out as one literal and advances
        // one byte.
        if (m_MatchLength <= 2) {
            m_MatchLength = 1;
            group[0] |= mask;
            group[groupSize++] = m_Ring[r];
        } else {
            group[groupSize++] = static_cast<std::uint8_t>(m_MatchPosition);
            // Position 0x5A3 with length 7 gives 0xA3 then 0x54: the top four position bits above
            // length - 3.
            group[groupSize++] = static_cast<std::uint8_t>(((m_MatchPosition >> 4) & 0xF0) |
                                                           (m_MatchLength - kLzssShortestMatch));
        }
        mask = (mask << 1) & 0xFF;
        if (mask == 0) {
            count += groupSize;
            // Counting before copying keeps writes inside the limit-byte buffer and stops both
            // modes at the same point.
            if (count >= limit) {
                outputCount = count;
                output.reset();
                return 1;
            }
            if (out)
                std::memcpy(out + count - groupSize, group, groupSize);
            group[0] = 0;
            groupSize = 1;
            mask = 1;
        }
        const int matched = m_MatchLength;
        int i = 0;
        for (; i < matched && read < size; ++i) {
            DeleteNode(s);
            const std::uint8_t c = source[read++];
            m_Ring[s] = c;
            // Mirroring positions 0..16 after the end lets comparisons from near 4095 read wrapped
            // bytes unmasked.
            if (s < kLongest - 1)
                m_Ring[s + kRing] = c;
            s = (s + 1) & (kRing - 1);
            r = (r + 1) & (kRing - 1);
            InsertNode(r);
        }
        // Input spent: the window still advances while the lookahead shrinks by one per step.
        for (; i < matched; ++i) {
            DeleteNode(s);
            s = (s + 1) & (kRing - 1);
            r = (r + 1) & (kRing - 1);
            if (--length > 0)
                InsertNode(r);
        }
    } while (length > 0);

    if (groupSize > 1) {
        count += groupSize;
        if (count < limit && out)
            std::memcpy(out + count - groupSize, group, groupSize);
    }
    outputCount = count;
    if (count >= limit) {
        output.reset();
        return 1;
    }
    return 0;
}
