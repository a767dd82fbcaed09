// Chained Ogg Vorbis files: the reader opens one link at a time and still hands out what
// libvorbisfile's open of the whole chain does (lengths, samples, seeks, times, loops), also for a
// link of multiplexed streams; the memory it holds follows the file, not its number of links; its
// open stops at the thread's end.
#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "sound/readers/OggPCMReader.h"
#include "support/HeapInUse.h"
#include "support/OggVorbisMaker.h"
#include "support/ScopedThreadEndCheck.h"
#include "support/ScratchFolderTest.h"

namespace {

// libvorbisfile's own open of the whole file in memory, from its first frame: what the reader
// handed out before it opened links one at a time, once a stream had set its position (the open
// alone leaves the position in a later link; the reader now starts at the first).
class CWholeChain {
public:
    explicit CWholeChain(const std::string& file) : m_File(file)
    {
        const ov_callbacks callbacks = {Read, Seek, nullptr, Tell};
        m_Open = ov_open_callbacks(this, &m_Vorbis, nullptr, 0, callbacks) == 0 && ov_pcm_seek(&m_Vorbis, 0) == 0;
    }
    ~CWholeChain() { ov_clear(&m_Vorbis); }
    bool IsOpen() const { return m_Open; }
    OggVorbis_File* Get() { return &m_Vorbis; }
    // Up to frames mono samples from where it stands.
    std::vector<std::int16_t> Samples(std::size_t count)
    {
        std::vector<std::int16_t> out(count);
        std::size_t done = 0;
        int bitstream = 0;
        while (done < count) {
            const long got = ov_read(&m_Vorbis, reinterpret_cast<char*>(out.data() + done),
                                     static_cast<int>((count - done) * 2), 0, 2, 1, &bitstream);
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got) / 2;
        }
        out.resize(done);
        return out;
    }

private:
    static std::size_t Read(void* dest, std::size_t size, std::size_t count, void* self)
    {
        auto* chain = static_cast<CWholeChain*>(self);
        const std::size_t n = std::min(size * count, chain->m_File.size() - std::min(chain->m_At, chain->m_File.size()));
        std::memcpy(dest, chain->m_File.data() + chain->m_At, n);
        chain->m_At += n;
        return n / size;
    }
    static int Seek(void* self, ogg_int64_t offset, int whence)
    {
        auto* chain = static_cast<CWholeChain*>(self);
        const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<std::int64_t>(chain->m_At)
                                                                              : static_cast<std::int64_t>(chain->m_File.size());
        chain->m_At = static_cast<std::size_t>(base + offset);
        return 0;
    }
    static long Tell(void* self) { return static_cast<long>(static_cast<CWholeChain*>(self)->m_At); }

    std::string m_File;
    std::size_t m_At = 0;
    OggVorbis_File m_Vorbis {};
    bool m_Open = false;
};

class OggChainTest : public ScratchFolderTest {
protected:
    std::vector<std::int16_t> ReadSamples(CPCMReader& reader, std::size_t count)
    {
        std::vector<std::int16_t> out(count);
        const std::uint32_t got = reader.Read(out.data(), static_cast<std::uint32_t>(count * 2));
        out.resize(got / 2);
        return out;
    }
    std::string Name(const char* file) { return m_EngineDir + file; }
};

// Three mono links: of other lengths, one at another rate, and one cut out of a longer stream
// (its granules start late, so its first samples are trimmed and its length counts from there).
std::string ThreeLinks()
{
    return ChainOggLinks({MakeOggVorbis(1, 8000, 3000), WithOggSerial(MakeOggVorbis(1, 8000, 5000), 2, 700),
                          MakeOggVorbis(1, 11025, 2000)});
}

TEST_F(OggChainTest, AChainedFileReadsSeeksAndTimesAsTheWholeChainOpenDid)
{
    const std::string file = ThreeLinks();
    Put("chain.ogg", file);
    CWholeChain whole(file);
    ASSERT_TRUE(whole.IsOpen());
    ASSERT_EQ(ov_streams(whole.Get()), 3);
    COggPCMReader reader;
    ASSERT_TRUE(reader.Open(Name("chain.ogg").c_str()));
    EXPECT_EQ(reader.LinkCount(), 3u);
    reader.SetLoop(false);
    const std::int64_t total = ov_pcm_total(whole.Get(), -1);
    EXPECT_EQ(reader.GetPCMLength(), total * 2);
    EXPECT_EQ(reader.GetLength(), static_cast<int>(ov_time_total(whole.Get(), -1) * 1000));
    EXPECT_EQ(reader.GetFormat()->nSamplesPerSec, 8000u);

    // Read through, in pieces that end inside links and across their ends.
    std::vector<std::int16_t> all;
    for (std::vector<std::int16_t> piece; !(piece = ReadSamples(reader, 1237)).empty();)
        all.insert(all.end(), piece.begin(), piece.end());
    EXPECT_EQ(all, whole.Samples(static_cast<std::size_t>(total) + 100));

    // Seeks into each link, onto the links' ends and to the chain's end: the same samples and
    // times follow.
    const std::int64_t frames[] = {0, 1500, 2999, 3000, 3001, 5000, total - 2000, total - 1999, total - 10, total};
    for (const std::int64_t frame : frames) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(reader.SetCurrentPos(static_cast<std::uint32_t>(frame * 2)));
        ASSERT_EQ(ov_pcm_seek(whole.Get(), frame), 0);
        EXPECT_NEAR(reader.GetCurrentPos(), ov_time_tell(whole.Get()) * 1000, 1.0);
        EXPECT_EQ(ReadSamples(reader, 600), whole.Samples(600));
        EXPECT_NEAR(reader.GetCurrentPos(), ov_time_tell(whole.Get()) * 1000, 1.0);
    }
    EXPECT_FALSE(reader.SetCurrentPos(static_cast<std::uint32_t>((total + 1) * 2)));
}

TEST_F(OggChainTest, ALinkOfTwoMultiplexedStreamsIsOneLinkAndPlaysItsFirst)
{
    // A link begins with the first pages of all its streams: the second stream's first page
    // comes after the first stream's and begins no link of its own. libvorbisfile's open of such
    // a link alone leaves it at its end; it plays from its first frame all the same.
    const std::string multiplexed = MultiplexOggStreams(WithOggSerial(MakeOggVorbis(1, 8000, 5000), 2),
                                                        WithOggSerial(MakeOggVorbis(1, 11025, 2000), 3));
    const struct {
        const char* what;
        std::string file;
        int links;
        std::int64_t frames;
    } cases[] = {
        {"a later link", WithOggSerial(MakeOggVorbis(1, 8000, 3000), 1) + multiplexed, 2, 8000},
        {"the only link", multiplexed, 1, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put("multiplexed.ogg", c.file);
        CWholeChain whole(c.file);
        ASSERT_TRUE(whole.IsOpen());
        ASSERT_EQ(ov_streams(whole.Get()), c.links);
        ASSERT_EQ(ov_pcm_total(whole.Get(), -1), c.frames);
        COggPCMReader reader;
        ASSERT_TRUE(reader.Open(Name("multiplexed.ogg").c_str()));
        EXPECT_EQ(reader.LinkCount(), static_cast<std::size_t>(c.links));
        reader.SetLoop(false);
        EXPECT_EQ(reader.GetPCMLength(), c.frames * 2);
        std::vector<std::int16_t> all;
        for (std::vector<std::int16_t> piece; !(piece = ReadSamples(reader, 1237)).empty();)
            all.insert(all.end(), piece.begin(), piece.end());
        EXPECT_EQ(all, whole.Samples(static_cast<std::size_t>(c.frames) + 100));
    }
}

TEST_F(OggChainTest, AChainedFileLoopsThroughARangeAcrossItsLinksAndFromItsStart)
{
    const std::string file = ThreeLinks();
    Put("chain.ogg", file);
    CWholeChain whole(file);
    const std::int64_t total = ov_pcm_total(whole.Get(), -1);
    const std::vector<std::int16_t> all = whole.Samples(static_cast<std::size_t>(total));
    auto slice = [&](std::int64_t from, std::int64_t to) {
        return std::vector<std::int16_t>(all.begin() + from, all.begin() + to);
    };
    auto join = [](std::vector<std::int16_t> a, const std::vector<std::int16_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };

    // A ".sli" range from the first link into the second: up to its end, on from its start.
    COggPCMReader ranged;
    ASSERT_TRUE(ranged.Open(Name("chain.ogg").c_str()));
    ranged.SetLoop(true);
    ranged.SetLoopRange(2500, 4000);
    EXPECT_EQ(ReadSamples(ranged, 4000 + 1500 + 200), join(join(slice(0, 4000), slice(2500, 4000)), slice(2500, 2700)));

    // Without a range, the end of the last link goes on at the first frame.
    COggPCMReader plain;
    ASSERT_TRUE(plain.Open(Name("chain.ogg").c_str()));
    plain.SetLoop(true);
    ASSERT_TRUE(plain.SetCurrentPos(static_cast<std::uint32_t>((total - 300) * 2)));
    EXPECT_EQ(ReadSamples(plain, 800), join(slice(total - 300, total), slice(0, 500)));
}

TEST_F(OggChainTest, AReadStopsAtTheThreadsEndBetweenLinksAndLoopsNoMore)
{
    // Each link's decoder is made anew as the read comes to it: through thousands of links a
    // read takes seconds, so it looks at the end before each link, and a looping read does not
    // start over once the end is asked (nor go round a loop range again).
    Put("links.ogg", ManyLinkOggChain(200));
    Put("one.ogg", MakeOggVorbis(1, 8000, 8000));
    std::vector<std::int16_t> samples(1000);
    {
        COggPCMReader reader;
        ASSERT_TRUE(reader.Open(Name("links.ogg").c_str()));
        reader.SetLoop(true);
        CScopedThreadEndCheck check(3);
        // The frames of three links, then the end.
        EXPECT_EQ(reader.Read(samples.data(), 1000 * 2), 3u * 2);
    }
    {
        COggPCMReader reader;
        ASSERT_TRUE(reader.Open(Name("one.ogg").c_str()));
        reader.SetLoop(true);
        reader.SetLoopRange(100, 101);
        CScopedThreadEndCheck check(1);
        // Up to the loop's end once.
        EXPECT_EQ(reader.Read(samples.data(), 1000 * 2), 101u * 2);
        EXPECT_EQ(check.Looks(), 1);
    }
}

TEST_F(OggChainTest, WhatAnOpenHoldsFollowsTheFileNotItsNumberOfLinks)
{
    // 500 links of 2.7 KB: libvorbisfile's open of the chain kept about 16 KB of each link's
    // setup, six times the file. The reader holds the file's image, a small record of each link
    // and one link's decoder, also at its peak (looked at at each look at the thread's end).
    const std::string file = ManyLinkOggChain(500);
    Put("many.ogg", file);
    std::size_t peak = 0;
    const std::size_t before = HeapBytesInUse();
    auto previous = SetThreadEndCheck([&] {
        peak = std::max(peak, HeapBytesInUse());
        return false;
    });
    {
        COggPCMReader reader;
        ASSERT_TRUE(reader.Open(Name("many.ogg").c_str()));
        EXPECT_EQ(reader.LinkCount(), 500u);
        EXPECT_EQ(reader.GetPCMLength(), 500u * 2);
        peak = std::max(peak, HeapBytesInUse());
        std::vector<std::int16_t> samples(600);
        EXPECT_EQ(reader.Read(samples.data(), 600 * 2), 500u * 2);  // every link's one frame
        peak = std::max(peak, HeapBytesInUse());
    }
    SetThreadEndCheck(std::move(previous));
    EXPECT_LT(peak - before, 2 * file.size() + (std::size_t {2} << 20)) << "file " << file.size() << " bytes";
}

TEST_F(OggChainTest, TheOpenStopsAtTheThreadsEndWhileItWalksThePagesOrCountsTheLinks)
{
    // A file past one block of the page walk (a link followed by 3 MB of bytes that are no
    // page), and a chain of 200 links: the first look at the end stops the open.
    Put("long.ogg", MakeOggVorbis(1, 8000, 800) + std::string(3u << 20, '\0'));
    Put("links.ogg", ManyLinkOggChain(200));
    for (const char* file : {"long.ogg", "links.ogg"}) {
        SCOPED_TRACE(file);
        {
            CScopedThreadEndCheck check(0);
            COggPCMReader reader;
            EXPECT_TRUE(reader.Open(Name(file).c_str()));
            EXPECT_GT(check.Looks(), 1);
        }
        for (int endFrom : {1, 2}) {
            CScopedThreadEndCheck check(endFrom);
            COggPCMReader reader;
            EXPECT_FALSE(reader.Open(Name(file).c_str()));
            EXPECT_EQ(check.Looks(), endFrom);
            EXPECT_EQ(reader.GetFormat(), nullptr);
            EXPECT_EQ(reader.LinkCount(), 0u);
        }
    }
}

}  // namespace
