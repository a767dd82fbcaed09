#pragma once
// The ID3v2 tags at the start of a media file (an MP3's, an AAC's) as the media library is shown
// them. The library reads every frame of such a tag into memory, and turns private data, text and
// comments into text a byte at a time (a 100 MB private frame cost 42 s and 540 MB). None of it
// is needed to play: the library is shown only the first attached picture of up to
// kLargestPicture bytes, not compressed (what a movie of a sound shows), among the first
// kFramesLooked frames of its tag. The frames before it keep their sizes under a name the library
// does not know, so it steps over them without reading them; where the rest of the tag starts
// the library is shown a frame too large for the tag, and stops. The frames' sizes are shown in the one way the library reads
// them as they were walked here. The tags' headers, their lengths and everything after them are
// the file's own.
// Internal to platform/codec.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class Id3TagView {
public:
    static constexpr std::uint32_t kLargestPicture = 16u << 20;
    static constexpr int kFramesLooked = 64;

    // Reads count bytes at offset into dest; false when they are not all there.
    using ReadAt = std::function<bool(std::uint64_t offset, void* dest, std::size_t count)>;

    // Walks the tags at the start of the file, as the library does (one after another while
    // each is followed by another). False when stopped (stop answered true, asked between tags).
    bool Scan(const ReadAt& read, const std::function<bool()>& stop);
    // Rewrites the bytes of the file at [offset, offset + count) as the library sees them.
    void Apply(std::uint64_t offset, std::uint8_t* bytes, std::size_t count) const;
    // Whether the tags end before offset (nothing to rewrite from there on).
    bool Before(std::uint64_t offset) const { return offset >= m_End; }

private:
    // Scans one tag at offset; its end (the next tag's place) in *next; false when no tag is there.
    bool ScanTag(const ReadAt& read, std::uint64_t offset, std::uint64_t* next);
    // Looks through the tag's frames for the picture to keep; where the frames start and the
    // picture's end (the start when there is none to keep).
    std::uint64_t KeepPicture(const ReadAt& read, int version, std::uint64_t frames, std::uint64_t end);

    // A frame's header as shown: its name and size.
    struct Header {
        std::uint64_t at;
        std::uint8_t bytes[8];
        int length;  // 6 (ID3v2.2: name and size) or 8
    };
    // Bytes the library is not shown: a frame header there (of `header` bytes: 6 in ID3v2.2,
    // else 10) too large for the tag, at which the library stops, and zeros after it.
    struct Padding {
        std::uint64_t from, to;
        int header;
    };
    std::vector<Header> m_Headers;
    std::vector<Padding> m_Padding;  // in file order
    std::uint64_t m_End = 0;
    bool m_PictureKept = false;
};
