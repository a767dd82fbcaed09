// The reader factory's order, the media-framework reader and the codec reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "foundation/files/DataFile.h"
#include "foundation/log/ErrorLog.h"
#include "sound/readers/ACMtoPCM.h"
#include "sound/readers/OggPCMReader.h"
#include "sound/readers/PCMDirectShowReader.h"
#include "sound/readers/PCMReaderFactory.h"
#include "sound/readers/RawWave.h"
#include "support/OggVorbisMaker.h"
#include "support/ScopedThreadEndCheck.h"
#include "support/ScratchFolderTest.h"
#include "support/SoundFiles.h"

namespace {

std::string CodecFixture(const char* name)
{
    std::ifstream in(std::string(QLS_CODEC_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct ReaderDeleter {
    void operator()(CPCMReader* reader) const { reader->Release(); }
};
using ReaderPtr = std::unique_ptr<CPCMReader, ReaderDeleter>;

std::vector<std::int16_t> ReadSamples(CPCMReader& reader, std::uint32_t bytes)
{
    std::vector<std::int16_t> out(bytes / 2 + 1);
    const std::uint32_t got = reader.Read(out.data(), bytes);
    out.resize(got / 2);
    return out;
}

class ReaderKindsTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        Put("tone.ogg", MakeOggVorbis(1, 8000, 800));
        Put("index.wav", IndexWave(100));
        Put("adpcm.wav", CodecFixture("tone-adpcm.wav"));
        Put("tone.mp3", CodecFixture("tone.mp3"));
        Put("noise.bin", "neither a sound nor anything else");
        ::mkdir((m_Dir + "/Packed").c_str(), 0755);
    }
    std::string Name(const std::string& file) { return m_EngineDir + file; }
};

TEST_F(ReaderKindsTest, TheFactoryKeepsTheFirstKindThatOpens)
{
    Put("Inside.dat", SingleMemberArchive("adpcm.wav", CodecFixture("tone-adpcm.wav")));
    CPCMReaderFactory factory;
    auto kind = [&](const std::string& file) -> std::string {
        ReaderPtr reader(factory.CreateReader(Name(file)));
        if (!reader)
            return "none";
        if (dynamic_cast<COggPCMReader*>(reader.get()))
            return "ogg";
        if (dynamic_cast<CrvRawWave*>(reader.get()))
            return "raw";
        if (dynamic_cast<CPCMDirectShowReader*>(reader.get()))
            return "media";
        if (dynamic_cast<rvACMtoPCM*>(reader.get()))
            return "codec";
        return "other";
    };
    EXPECT_EQ(kind("tone.ogg"), "ogg");
    EXPECT_EQ(kind("index.wav"), "raw");
    EXPECT_EQ(kind("adpcm.wav"), "media");
    EXPECT_EQ(kind("tone.mp3"), "media");
    // In a pack archive the media framework cannot reach it; the codec reader can.
    EXPECT_EQ(kind("Inside\\adpcm.wav"), "codec");
    EXPECT_EQ(kind("noise.bin"), "none");
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "CPCMReaderFactory::CreateReader Openできない-" + Name("noise.bin"));
    EXPECT_FALSE(factory.CreateReader(""));
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "CPCMReaderFactory::CreateReader Openできない-");
}

TEST_F(ReaderKindsTest, TheReadersThatReadAFileWholeStopWhenTheirThreadIsAskedToEnd)
{
    // A file of any size is read block by block, and the first look at the thread's end stops
    // it: a quit (or a stream's stop) never waits for gigabytes.
    Put("big.wav", "");
    ASSERT_EQ(::truncate((m_Dir + "/big.wav").c_str(), static_cast<off_t>(CDataFile::kEndAskBlock * 5 / 2)), 0);
    const struct {
        const char* kind;
        std::function<CPCMReader*()> make;
    } kinds[] = {
        {"ogg", [] { return new COggPCMReader; }},
        {"raw", [] { return new CrvRawWave; }},
        {"codec", [] { return new rvACMtoPCM; }},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        CScopedThreadEndCheck check(1);
        ReaderPtr reader(k.make());
        EXPECT_FALSE(reader->Open(Name("big.wav").c_str()));
        EXPECT_EQ(check.Looks(), 1);
    }
}

TEST_F(ReaderKindsTest, AnMp3OnlyInsideAPackArchiveOpensWithNoKind)
{
    Put("Music.dat", SingleMemberArchive("tone.mp3", CodecFixture("tone.mp3")));
    CPCMReaderFactory factory;
    EXPECT_FALSE(factory.CreateReader(Name("Music\\tone.mp3")));
}

TEST_F(ReaderKindsTest, MediaReaderLoopsByStartingOver)
{
    CPCMDirectShowReader reader;
    ASSERT_TRUE(reader.Open(Name("adpcm.wav").c_str()));
    const WAVEFORMATEX* f = reader.GetFormat();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->nSamplesPerSec, 8000u);
    EXPECT_EQ(f->nBlockAlign, 2);
    EXPECT_EQ(reader.GetPCMLength(), 8164u * 2);
    EXPECT_EQ(reader.GetLength(), 1020);
    EXPECT_EQ(reader.MillisecondsToBytes(1999), 16000u);
    const auto head = ReadSamples(reader, 100 * 2);
    EXPECT_EQ(reader.GetCurrentPos(), 12);
    ASSERT_TRUE(reader.SetCurrentPos(8100 * 2));
    // The default loop flag is on: the end is followed by the start.
    const auto across = ReadSamples(reader, 64 * 2 + 100 * 2);
    ASSERT_EQ(across.size(), 164u);
    EXPECT_EQ(std::vector<std::int16_t>(across.begin() + 64, across.end()), head);
    EXPECT_TRUE(reader.SetLoop(false));
    ASSERT_TRUE(reader.SetCurrentPos(8160 * 2));
    EXPECT_EQ(ReadSamples(reader, 100).size(), 4u);
    EXPECT_EQ(ReadSamples(reader, 100).size(), 0u);
}

TEST_F(ReaderKindsTest, CodecReaderConvertsAdpcmAsTheMediaReaderDecodesIt)
{
    rvACMtoPCM codec;
    ASSERT_TRUE(codec.Open(Name("adpcm.wav").c_str()));
    CPCMDirectShowReader media;
    ASSERT_TRUE(media.Open(Name("adpcm.wav").c_str()));
    EXPECT_EQ(codec.GetPCMLength(), media.GetPCMLength());  // from the scan, not the header
    EXPECT_EQ(codec.GetFormat()->nSamplesPerSec, 8000u);
    EXPECT_EQ(codec.GetFormat()->nChannels, 1);
    // The record claims 16000 bytes a second at both ends: one 1024-byte block is 1024
    // output bytes by the codec manager's rule, and 2 s are the 31 whole blocks in 32000.
    EXPECT_EQ(codec.GetBlockSize(), 1024u);
    EXPECT_EQ(codec.SecondsToBytes(2), 31u * 1024);

    codec.SetLoop(false);
    media.SetLoop(false);
    // A small read converts a block and keeps the rest; the next read hands that out first
    // and counts it in its result.
    const auto small = ReadSamples(codec, 100);
    ASSERT_EQ(small.size(), 50u);
    const auto next = ReadSamples(codec, 3000);
    ASSERT_EQ(next.size(), 1500u);
    auto expected = ReadSamples(media, 3100);
    std::vector<std::int16_t> got(small);
    got.insert(got.end(), next.begin(), next.end());
    EXPECT_EQ(got, expected);

    // Past its end a stream that does not loop hands out silence, for ever.
    const auto rest = ReadSamples(codec, 8164 * 2);
    const auto tail = ReadSamples(media, 8164 * 2);
    EXPECT_EQ(std::vector<std::int16_t>(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(tail.size())), tail);
    for (int i = 0; i < 3; ++i) {
        const auto silence = ReadSamples(codec, 4000);
        ASSERT_EQ(silence.size(), 2000u);
        EXPECT_EQ(std::count(silence.begin(), silence.end(), 0), 2000);
    }
}

TEST_F(ReaderKindsTest, CodecReaderLoopsAndSeeks)
{
    rvACMtoPCM codec;
    ASSERT_TRUE(codec.Open(Name("adpcm.wav").c_str()));
    std::vector<std::int16_t> whole(8164 + 1000);
    EXPECT_EQ(codec.Read(whole.data(), static_cast<std::uint32_t>(whole.size() * 2)), whole.size() * 2);
    // The loop flag is on after opening: the data goes on from the start.
    EXPECT_EQ(std::vector<std::int16_t>(whole.begin() + 8164, whole.end()),
              std::vector<std::int16_t>(whole.begin(), whole.begin() + 1000));
    // A position maps to source bytes by the records' average rates (1:1 here), cut to a
    // source block: output byte 2051 is source byte 2048, the third block (frame 4082).
    ASSERT_TRUE(codec.SetCurrentPos(2048 + 3));
    EXPECT_EQ(ReadSamples(codec, 20), std::vector<std::int16_t>(whole.begin() + 4082, whole.begin() + 4092));
}

TEST_F(ReaderKindsTest, CodecReaderDecodesMp3WithItsScannedLength)
{
    rvACMtoPCM codec;
    ASSERT_TRUE(codec.Open(Name("tone.mp3").c_str()));
    const WAVEFORMATEX* f = codec.GetFormat();
    EXPECT_EQ(f->nSamplesPerSec, 22050u);
    EXPECT_EQ(f->nChannels, 1);
    codec.SetLoop(false);
    const std::uint32_t length = codec.GetPCMLength();
    EXPECT_EQ(length % (576 * 2), 0u);
    EXPECT_GT(length, 10000u * 2);
    std::vector<std::int16_t> all(length / 2);
    ASSERT_EQ(codec.Read(all.data(), length), length);
    int crossings = 0;
    for (std::size_t i = all.size() / 4 + 1; i < all.size() * 3 / 4; ++i)
        crossings += all[i - 1] < 0 && all[i] >= 0;
    EXPECT_NEAR(crossings * 22050.0 / (all.size() / 2), 440.0, 20.0);
    EXPECT_EQ(codec.GetLength(), static_cast<int>(length * 1000ull / 44100));
}

TEST_F(ReaderKindsTest, CodecReaderLeavesPcmAloneAndLogsMissingCodecs)
{
    rvACMtoPCM pcm;
    g_ErrorLog.Write("before");
    EXPECT_FALSE(pcm.Open(Name("index.wav").c_str()));
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "before");
    WAVEFORMATEX odd = MakePcm16Format(1, 8000);
    odd.wFormatTag = 0x7777;
    Put("odd.wav", WaveFile(odd, std::string(100, '\0')));
    rvACMtoPCM codec;
    EXPECT_FALSE(codec.Open(Name("odd.wav").c_str()));
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "rvACMtoPCM::open acmFormatSuggest. No such ACM? 7777");
    EXPECT_EQ(codec.GetFormat(), nullptr);
    EXPECT_EQ(codec.Read(&odd, 4), 0u);
}

}  // namespace
