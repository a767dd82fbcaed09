// The leading ID3v2 tags of a media file as the media library is shown them: the first attached
// picture within the bound is kept as the cover a movie of the sound shows; every frame before it
// (another picture too: empty, compressed, encrypted or over the bound) is stepped over unread,
// however large; and the walk over the tags stops at the thread's end.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/codec/Id3TagView.h"
#include "platform/codec/MediaAudioReader.h"
#include "platform/codec/MediaInput.h"
#include "platform/movie/MovieStream.h"
#include "support/HeapInUse.h"
#include "support/TempFolder.h"

#include "MediaTestReads.h"

namespace {

struct Id3Frame {
    std::string name;
    std::string bytes;
    std::uint16_t flags = 0;
};

// ID3v2.4 frame flags.
constexpr std::uint16_t kCompressed = 0x0008;
constexpr std::uint16_t kEncrypted = 0x0004;
constexpr std::uint16_t kDataLengthGiven = 0x0001;

// An ID3v2 tag of the version with the frames.
std::string Id3Tag(int version, const std::vector<Id3Frame>& frames)
{
    std::string body;
    for (const auto& [name, bytes, flags] : frames) {
        const auto size = static_cast<std::uint32_t>(bytes.size());
        body += name;
        if (version == 4) {
            for (int shift : {21, 14, 7, 0})
                body += static_cast<char>((size >> shift) & 0x7F);
        } else {
            for (int shift : {24, 16, 8, 0})
                body += static_cast<char>((size >> shift) & 0xFF);
        }
        body += static_cast<char>(flags >> 8);
        body += static_cast<char>(flags & 0xFF);
        body += bytes;
    }
    std::string tag = "ID3";
    tag += static_cast<char>(version);
    tag += std::string(2, '\0');
    const auto size = static_cast<std::uint32_t>(body.size());
    for (int shift : {21, 14, 7, 0})
        tag += static_cast<char>((size >> shift) & 0x7F);
    return tag + body;
}

// An attached picture frame's bytes: a PNG of one pixel, then `padding` bytes.
std::string Cover(std::size_t padding)
{
    const unsigned char png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                                 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                                 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78,
                                 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
                                 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // Appended one by one: GCC 12 warns falsely of a literal's string joined to temporaries.
    std::string cover("\0image/png\0\x03\0", 13);
    cover.append(reinterpret_cast<const char*>(png), sizeof png);
    cover.append(padding, '\0');
    return cover;
}

// The codec tests' MP3 of a tone.
std::string ToneMp3()
{
    std::ifstream in(std::string(QLS_TEST_FIXTURES) + "/tone.mp3", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A zlib stream of `head` and `zeros` zero bytes after it, deflated with the fixed codes: the
// head and a zero byte by byte, then copies of 258 bytes from one back. 64 MB take 400 KB.
std::string Deflated(const std::string& head, std::uint32_t zeros)
{
    std::string out = "\x78\x01";
    std::uint32_t bits = 0;
    int held = 0;
    const auto putBits = [&](std::uint32_t value, int length) {  // the least significant first
        bits |= value << held;
        for (held += length; held >= 8; held -= 8, bits >>= 8)
            out += static_cast<char>(bits & 0xFF);
    };
    const auto putCode = [&](std::uint32_t code, int length) {  // the most significant bit first
        for (int i = length - 1; i >= 0; --i)
            putBits((code >> i) & 1, 1);
    };
    const auto putByte = [&](std::uint8_t byte) {
        if (byte < 144)
            putCode(0x30 + byte, 8);
        else
            putCode(0x190 + byte - 144, 9);
    };
    std::uint64_t adlerA = 1, adlerB = 0;
    putBits(1, 1);  // the last block,
    putBits(1, 2);  // of the fixed codes
    for (const char c : head) {
        putByte(static_cast<std::uint8_t>(c));
        adlerA = (adlerA + static_cast<std::uint8_t>(c)) % 65521;
        adlerB = (adlerB + adlerA) % 65521;
    }
    adlerB = (adlerB + adlerA * zeros) % 65521;
    std::uint32_t left = zeros;
    if (left > 0) {
        putByte(0);
        --left;
    }
    for (; left >= 258; left -= 258) {
        putCode(0xC5, 8);  // 258 bytes
        putCode(0, 5);     // from 1 back
    }
    for (; left > 0; --left)
        putByte(0);
    putCode(0, 7);  // the block's end
    if (held > 0)
        putBits(0, 8 - held);
    const auto adler32 = static_cast<std::uint32_t>((adlerB << 16) | adlerA);
    for (int shift : {24, 16, 8, 0})
        out += static_cast<char>((adler32 >> shift) & 0xFF);
    return out;
}

// The most the heap grew by while it lives, as each read of a media file found it: a frame the
// library takes it reads into one block, then fills.
class CHeapPeak {
public:
    CHeapPeak()
    {
        SetMediaReadHook([this](std::size_t) {
            std::size_t now = HeapBytesInUse(), seen = m_Peak.load();
            while (now > seen && !m_Peak.compare_exchange_weak(seen, now)) {
            }
            return true;
        });
    }
    ~CHeapPeak() { SetMediaReadHook({}); }
    CHeapPeak(const CHeapPeak&) = delete;
    CHeapPeak& operator=(const CHeapPeak&) = delete;
    std::size_t Growth() const { return m_Peak.load() - m_Before; }

private:
    const std::size_t m_Before = HeapBytesInUse();
    std::atomic<std::size_t> m_Peak {m_Before};
};

// The movie of a tagged sound: its one-pixel cover when `shown`, else none at all.
void ExpectCoverShownOrNone(const std::unique_ptr<MovieStream>& movie, bool shown)
{
    EXPECT_EQ(movie != nullptr, shown);
    if (movie) {
        EXPECT_EQ(movie->Width(), 1);
        EXPECT_TRUE(movie->NextFrame());
    }
}

TEST(MediaInput, LeadingId3FramesAreSteppedOverAndTheCoverKept)
{
    // An MP3 (whose own tag follows ours) behind a tag with a title, 6 MB of private data and a
    // cover. The library once read the private frame whole and wrote each of its bytes out as
    // text: four times its size, a byte at a time.
    const std::string mp3 = ToneMp3();
    ASSERT_FALSE(mp3.empty());
    const std::string privateData = std::string("owner\0", 6) + std::string(6u << 20, '\x01');
    const std::string title = std::string("\0", 1) + "A title";
    const struct {
        const char* what;
        int version;
        std::size_t coverPadding;
        bool coverShown;
    } cases[] = {
        {"ID3v2.3, a small cover", 3, 0, true},
        {"ID3v2.4, a small cover", 4, 0, true},
        {"ID3v2.3, a cover of 17 MB", 3, 17u << 20, false},
    };
    CTempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tag = Id3Tag(c.version, {{"TIT2", title}, {"PRIV", privateData}, {"APIC", Cover(c.coverPadding)}});
        folder.Write("tagged.mp3", tag + mp3);
        CReadCounter reads;
        auto sound = MediaAudioReader::Open(folder.Engine("tagged.mp3"));
        ASSERT_TRUE(sound);
        std::vector<std::uint8_t> samples(4096);
        EXPECT_GT(sound->Read(samples.data(), 4096), 0u);
        // The format's look at the start of the tag, then a step over it to the sound.
        EXPECT_LT(reads.m_Bytes, std::uint64_t {3} << 20);
        ExpectCoverShownOrNone(MovieStream::Open(folder.Engine("tagged.mp3")), c.coverShown);
    }
}

TEST(MediaInput, APrivateFrameOf64MBBeforeTheCoverCostsNeitherItsTimeNorItsSize)
{
    // Read by the library, the frame would be held whole and written out as text a byte at a
    // time: seconds of CPU (until the watch cut the open) and several times its size in memory.
    CTempFolder folder;
    const std::string mp3 = ToneMp3();
    ASSERT_FALSE(mp3.empty());
    folder.Write("plain.mp3", mp3);
    {
        const std::string privateData = std::string("owner\0", 6) + std::string(64u << 20, '\x01');
        folder.Write("tagged.mp3", Id3Tag(3, {{"PRIV", privateData}, {"APIC", Cover(0)}}) + mp3);
    }
    // The libraries are loaded by a first open, not counted.
    ASSERT_TRUE(MediaAudioReader::Open(folder.Engine("plain.mp3")));
    std::unique_ptr<MovieStream> movie;
    std::size_t heapGrowth = 0;
    const double cpuBefore = ProcessCpuSeconds();
    {
        CHeapPeak heap;
        movie = MovieStream::Open(folder.Engine("tagged.mp3"));
        heapGrowth = heap.Growth();
    }
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    EXPECT_LT(cpu, 0.5);  // a few milliseconds here; the library's read of the frame, seconds
    EXPECT_LT(heapGrowth, std::size_t {16} << 20);
    ASSERT_TRUE(movie) << "the cover after the frame was not found";
    EXPECT_EQ(movie->Width(), 1);
}

TEST(Id3TagView, PictureFramesThatCannotBeTheCoverAreSteppedOverUnread)
{
    // Each comes before the cover under a name the library does not know. Read as a picture, it
    // would cost its size in memory (inflated, for the compressed one); kept as the cover, the
    // empty or encrypted one would leave the sound with none.
    const std::string mp3 = ToneMp3();
    ASSERT_FALSE(mp3.empty());
    constexpr std::uint32_t kInflated = 64u << 20;
    std::string compressed;  // the inflated length (syncsafe), then a cover padded to it, deflated
    for (int shift : {21, 14, 7, 0})
        compressed += static_cast<char>((kInflated >> shift) & 0x7F);
    compressed += Deflated(Cover(0), kInflated - static_cast<std::uint32_t>(Cover(0).size()));
    const struct {
        const char* what;
        int version;
        Id3Frame before;
    } cases[] = {
        {"a picture of 40 MB, over the bound", 3, {"APIC", Cover(40u << 20)}},
        {"an empty picture", 3, {"APIC", ""}},
        {"a picture of 64 MB compressed", 4, {"APIC", compressed, kCompressed | kDataLengthGiven}},
        {"an encrypted picture", 4, {"APIC", std::string(1, '\x80') + Cover(0), kEncrypted}},
    };
    CTempFolder folder;
    folder.Write("plain.mp3", Id3Tag(3, {{"APIC", Cover(0)}}) + mp3);
    // The libraries (the picture's codec too) are loaded by a first open, not counted.
    ASSERT_TRUE(MovieStream::Open(folder.Engine("plain.mp3")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("tagged.mp3", Id3Tag(c.version, {c.before, {"APIC", Cover(0)}}) + mp3);
        CHeapPeak heap;
        auto movie = MovieStream::Open(folder.Engine("tagged.mp3"));
        EXPECT_LT(heap.Growth(), std::size_t {16} << 20);
        EXPECT_TRUE(movie) << "the cover after the frame was not shown";
        if (movie) {
            EXPECT_EQ(movie->Width(), 1);
        }
    }
}

TEST(Id3TagView, ACoverFrameOfUpToTheBoundIsShown)
{
    // The bound counts the frame's bytes: the picture and what precedes it (the text's encoding,
    // the picture's format, type and description).
    const std::size_t fillToTheBound = Id3TagView::kLargestPicture - Cover(0).size();
    const std::string mp3 = ToneMp3();
    ASSERT_FALSE(mp3.empty());
    const struct {
        const char* what;
        std::size_t padding;
        bool shown;
    } cases[] = {
        {"a frame of the bound", fillToTheBound, true},
        {"a frame a byte over it", fillToTheBound + 1, false},
    };
    CTempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("tagged.mp3", Id3Tag(3, {{"APIC", Cover(c.padding)}}) + mp3);
        ExpectCoverShownOrNone(MovieStream::Open(folder.Engine("tagged.mp3")), c.shown);
    }
}

TEST(Id3TagView, TheWalkOverTagsStopsAtTheThreadsEnd)
{
    // Tags are walked for as long as one follows another: a file of nothing but empty tags (10
    // bytes each) is a walk of a million steps for every 10 MB, which a quit must end.
    std::string image;
    for (int i = 0; i < 5000; ++i)
        image += Id3Tag(3, {});
    int reads = 0;
    const auto read = [&](std::uint64_t offset, void* dest, std::size_t count) {
        ++reads;
        if (offset > image.size() || count > image.size() - offset)
            return false;
        std::memcpy(dest, image.data() + offset, count);
        return true;
    };
    const struct {
        int endFromLook;  // 0: never ending
        bool whole;
        int looks;
    } cases[] = {
        {0, true, 4},  // once every 1024 tags
        {1, false, 1},
        {2, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endFromLook);
        reads = 0;
        int looks = 0;
        Id3TagView view;
        const bool whole = view.Scan(read, [&] {
            ++looks;
            return c.endFromLook > 0 && looks >= c.endFromLook;
        });
        EXPECT_EQ(whole, c.whole);
        EXPECT_EQ(looks, c.looks);
        if (!whole) {
            EXPECT_LT(reads, 1024 * c.looks) << "walked on past the end";
        }
    }
}

}  // namespace
