#pragma once
// The links of an Ogg Vorbis file held in memory (a chained file holds several streams one
// after another), each decoded by libvorbisfile as a file of its own. libvorbisfile's own open
// of a chain reads every link's headers and keeps them all (tens of KB of unpacked codebooks a
// link: a file of 20,000 short links took 700 MB and seconds), so here the open finds the links
// by their pages, takes each link's length from a decoder that is dropped again, and keeps a
// decoder for the link being read only. Lengths, positions and the samples handed out are those
// of libvorbisfile's open of the whole chain.
//
// The open asks the calling thread's end check (platform/runtime/ThreadEndCheck.h) between
// links and between blocks of the page walk, and a read between links: a file of any number of
// links never outlasts a quit or a stream's stop.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct OggVorbis_File;

class COggChain {
public:
    COggChain();
    ~COggChain();
    COggChain(const COggChain&) = delete;
    COggChain& operator=(const COggChain&) = delete;

    // Opens the image (which must outlive the chain or the next Close) at its first sample.
    // False when its first link is no Ogg Vorbis stream, or when the thread's end was asked.
    bool Open(const std::uint8_t* image, std::size_t size);
    void Close();
    bool IsOpen() const { return !m_Links.empty(); }

    // The first link's channels and rate (those the reader hands out as its format).
    int Channels() const;
    long Rate() const;
    std::size_t LinkCount() const { return m_Links.size(); }

    // Frames and seconds of every link together.
    std::int64_t PcmTotal() const;
    double TimeTotal() const;
    // The time of the next frame to be read.
    double TimeTell() const;
    // ov_read's 16-bit little-endian signed samples, into the next link at a link's end: the
    // bytes read, 0 at the end of the last link (or at a link's end when the thread's end is
    // asked), below 0 on a decoding error.
    long Read(char* buffer, int bytes);
    // Moves to a frame of the whole chain (up to PcmTotal); false when it cannot.
    bool PcmSeek(std::int64_t frame);

    // The image is walked for pages in blocks of this size, with a look at the end between them.
    static constexpr std::size_t kWalkBlock = std::size_t {1} << 20;

    struct Window;  // a link's bytes as libvorbisfile reads them

private:
    struct Link {
        std::uint64_t begin = 0;   // offset of its first page in the image
        std::uint64_t end = 0;     // offset of the next link's first page (or the image's end)
        std::int64_t frames = 0;   // its length
        std::int64_t first = 0;    // frames of all links before it
        double seconds = 0;        // its length in seconds (at its own rate)
        double secondsBefore = 0;  // seconds of all links before it
        long rate = 0;
        int channels = 0;
    };

    // Opens the decoder of a link into m_Vorbis (closing the one there); false when it fails.
    bool OpenLink(std::size_t index);
    void CloseLink();
    // The links that follow each other in the image, by their first pages; false when the end
    // was asked meanwhile.
    bool FindLinks(const std::uint8_t* image, std::size_t size);

    const std::uint8_t* m_Image = nullptr;
    std::vector<Link> m_Links;
    std::unique_ptr<OggVorbis_File> m_Vorbis;
    std::unique_ptr<Window> m_Window;
    bool m_LinkOpen = false;
    std::size_t m_Current = 0;  // the link in m_Vorbis (when m_LinkOpen)
};
