#include "platform/codec/Id3TagView.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint64_t kHeaderBytes = 10;
// The library reads no frame larger than this (and stops at one).
constexpr std::uint32_t kLargestFrame = 1u << 28;
// Frame flags the library reads in ID3v2.3 and 2.4 alike: compressed, encrypted.
constexpr unsigned kCompressedOrEncrypted = 0x0008 | 0x0004;
// The name the hidden frames are shown under: letters, so the library takes it for a frame it
// does not know and steps over it.
constexpr char kHiddenName[] = "XQLS";

std::uint32_t Syncsafe(const std::uint8_t* b)
{
    return (std::uint32_t {b[0] & 0x7Fu} << 21) | (std::uint32_t {b[1] & 0x7Fu} << 14) |
           (std::uint32_t {b[2] & 0x7Fu} << 7) | (b[3] & 0x7Fu);
}

std::uint32_t BigEndian(const std::uint8_t* b, int n)
{
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v = (v << 8) | b[i];
    return v;
}

// A raw 32-bit size read as syncsafe, as the library does.
std::uint32_t RawToSyncsafe(std::uint32_t raw)
{
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(raw >> 24), static_cast<std::uint8_t>(raw >> 16),
                               static_cast<std::uint8_t>(raw >> 8), static_cast<std::uint8_t>(raw)};
    return Syncsafe(b);
}

void PutSyncsafe(std::uint8_t* b, std::uint32_t v)
{
    b[0] = static_cast<std::uint8_t>((v >> 21) & 0x7F);
    b[1] = static_cast<std::uint8_t>((v >> 14) & 0x7F);
    b[2] = static_cast<std::uint8_t>((v >> 7) & 0x7F);
    b[3] = static_cast<std::uint8_t>(v & 0x7F);
}

void PutBigEndian(std::uint8_t* b, std::uint32_t v, int n)
{
    for (int i = n - 1; i >= 0; --i, v >>= 8)
        b[i] = static_cast<std::uint8_t>(v);
}

// The library's test of a frame name where a frame may follow: four letters or digits, or nothing
// (zeros: padding). -1 when the bytes are not there.
int LooksLikeFrame(const Id3TagView::ReadAt& read, std::uint64_t at)
{
    std::uint8_t name[4];
    if (!read(at, name, 4))
        return -1;
    if (BigEndian(name, 4) == 0)
        return 1;
    for (const std::uint8_t c : name)
        if ((c < 'A' || c > 'Z') && (c < '0' || c > '9'))
            return 0;
    return 1;
}

}  // namespace

bool Id3TagView::Scan(const ReadAt& read, const std::function<bool()>& stop)
{
    std::uint64_t offset = 0;
    for (unsigned tags = 0;; ++tags) {
        if (tags % 1024 == 1023 && stop())
            return false;
        std::uint64_t next = 0;
        if (!ScanTag(read, offset, &next))
            break;
        offset = next;
    }
    m_End = offset;
    return true;
}

bool Id3TagView::ScanTag(const ReadAt& read, std::uint64_t offset, std::uint64_t* next)
{
    std::uint8_t h[kHeaderBytes];
    if (!read(offset, h, sizeof h) || std::memcmp(h, "ID3", 3) != 0 || h[3] == 0xFF || h[4] == 0xFF ||
        ((h[6] | h[7] | h[8] | h[9]) & 0x80) != 0)
        return false;
    const int version = h[3];
    const unsigned flags = h[5];
    std::int64_t length = Syncsafe(h + 6);
    *next = offset + kHeaderBytes + static_cast<std::uint64_t>(length) + (version == 4 && (flags & 0x10) ? kHeaderBytes : 0);
    std::uint64_t frames = offset + kHeaderBytes;
    const std::uint64_t end = frames + static_cast<std::uint64_t>(length);
    // Tags the library skips whole: other versions, a compressed ID3v2.2 tag.
    if ((version != 2 && version != 3 && version != 4) || (version == 2 && (flags & 0x40)))
        return true;
    if (version != 2 && (flags & 0x40)) {
        // An extended header, skipped by its size (read as syncsafe, as the library does).
        std::uint8_t size[4];
        if (!read(frames, size, 4))
            return true;
        std::int64_t extended = Syncsafe(size);
        if (version == 4)
            extended -= 4;
        length -= extended + 4;
        if (extended < 0 || length < 0)
            return true;  // the library gives the tag up
        frames += 4 + static_cast<std::uint64_t>(extended);
    }
    const std::uint64_t kept = m_PictureKept ? frames : KeepPicture(read, version, frames, end);
    if (kept < end)
        m_Padding.push_back({kept, end, version == 2 ? 6 : 10});
    return true;
}

std::uint64_t Id3TagView::KeepPicture(const ReadAt& read, int version, std::uint64_t frames, std::uint64_t end)
{
    const int header = version == 2 ? 6 : 10;
    const int nameLength = version == 2 ? 3 : 4;
    const char* picture = version == 2 ? "PIC" : "APIC";
    std::vector<Header> shown;
    std::uint64_t at = frames;
    for (int n = 0; n < kFramesLooked && end - at >= static_cast<std::uint64_t>(header); ++n) {
        std::uint8_t h[10];
        if (!read(at, h, static_cast<std::size_t>(header)))
            break;
        const std::uint64_t left = end - at;
        std::uint32_t size = 0;
        unsigned frameFlags = 0;
        if (version == 2) {
            size = BigEndian(h + 3, 3);
        } else {
            size = BigEndian(h + 4, 4);
            frameFlags = BigEndian(h + 8, 2);
            // ID3v2.4 sizes are syncsafe, but some writers put plain ones: the library takes the
            // reading after which another frame (or padding) follows.
            if (version == 4 && size > 0x7F) {
                if (size < left) {
                    if (LooksLikeFrame(read, at + 10 + RawToSyncsafe(size)) == 1)
                        size = RawToSyncsafe(size);
                    else if (LooksLikeFrame(read, at + 10 + size) != 1)
                        break;
                } else {
                    size = RawToSyncsafe(size);
                }
            }
        }
        if (h[0] == 0 || size > kLargestFrame || size + static_cast<std::uint64_t>(header) > left)
            break;
        const bool kept = std::memcmp(h, picture, static_cast<std::size_t>(nameLength)) == 0 && size > 0 &&
                          size <= kLargestPicture && !(frameFlags & kCompressedOrEncrypted);
        // The cover keeps its name; every frame before it is one the library steps over.
        Header shownHeader {at, {}, header == 6 ? 6 : 8};
        std::memcpy(shownHeader.bytes, kept ? picture : kHiddenName, static_cast<std::size_t>(nameLength));
        if (version == 2)
            PutBigEndian(shownHeader.bytes + 3, size, 3);
        else if (version == 3)
            PutBigEndian(shownHeader.bytes + 4, size, 4);
        else
            PutSyncsafe(shownHeader.bytes + 4, size);
        shown.push_back(shownHeader);
        at += static_cast<std::uint64_t>(header) + size;
        if (kept) {
            m_Headers.insert(m_Headers.end(), shown.begin(), shown.end());
            m_PictureKept = true;
            return at;
        }
    }
    return frames;
}

void Id3TagView::Apply(std::uint64_t offset, std::uint8_t* bytes, std::size_t count) const
{
    const std::uint64_t stop = offset + count;
    if (offset >= m_End || count == 0)
        return;
    auto pad = std::lower_bound(m_Padding.begin(), m_Padding.end(), offset,
                                [](const Padding& p, std::uint64_t o) { return p.to <= o; });
    for (; pad != m_Padding.end() && pad->from < stop; ++pad) {
        const std::uint64_t from = std::max(pad->from, offset);
        const std::uint64_t to = std::min(pad->to, stop);
        std::memset(bytes + (from - offset), 0, static_cast<std::size_t>(to - from));
        // The name, and a size past any tag's (past what the library reads, or read as
        // syncsafe, past the tag's end).
        std::uint8_t stopHeader[10] = {};
        std::memcpy(stopHeader, kHiddenName, pad->header == 6 ? 3 : 4);
        std::memset(stopHeader + (pad->header == 6 ? 3 : 4), pad->header == 6 ? 0xFF : 0x7F, pad->header == 6 ? 3 : 4);
        for (int i = 0; i < pad->header && pad->from + static_cast<std::uint64_t>(i) < pad->to; ++i) {
            const std::uint64_t at = pad->from + static_cast<std::uint64_t>(i);
            if (at >= offset && at < stop)
                bytes[at - offset] = stopHeader[i];
        }
    }
    for (const Header& h : m_Headers) {
        for (int i = 0; i < h.length; ++i) {
            const std::uint64_t at = h.at + static_cast<std::uint64_t>(i);
            if (at >= offset && at < stop)
                bytes[at - offset] = h.bytes[i];
        }
    }
}
