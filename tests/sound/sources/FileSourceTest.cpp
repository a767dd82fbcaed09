// The file sources: the RIFF WAVE chunk walk and the MP3 header, ID3 and "TAG" handling.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/log/ErrorLog.h"
#include "sound/sources/MmioFile.h"
#include "sound/sources/Mp3File.h"
#include "support/ScratchFolderTest.h"
#include "support/SoundFiles.h"

namespace {

class FileSourceTest : public ScratchFolderTest {
protected:
    // Sizes the buffer 16 bytes past GetSize() and trims it to the count Read returns, so a source
    // that hands out more or fewer bytes than its size shows in the string.
    std::string ReadAllData(CSoundFileSource& source)
    {
        std::string all(source.GetSize() + 16, '\0');
        all.resize(source.Read(all.data(), static_cast<std::uint32_t>(all.size())));
        return all;
    }
};

TEST_F(FileSourceTest, RiffTable)
{
    const WAVEFORMATEX pcm = MakePcm16Format(2, 44100);
    const std::string fmt16 = RiffChunk("fmt ", FormatBytes(pcm, 16));
    // One file per case, each written over the same case.wav; data is empty when the open must
    // fail.
    struct Case {
        const char* what;
        std::string file;
        bool opens;
        std::string data;      // what the source hands out
        const char* log;       // the last log line, or null when none is written
    };
    const Case cases[] = {
        {"plain", RiffWave(fmt16 + RiffChunk("data", "abcd")), true, "abcd", nullptr},
        {"chunks around", RiffWave(RiffChunk("LIST", "odd") + fmt16 + RiffChunk("junk", "xy") + RiffChunk("data", "abcd") +
                                   RiffChunk("LIST", "after")),
         true, "abcd", nullptr},
        {"data claims more than the file", RiffWave(fmt16 + RiffChunk("data", "abcdef", 1000)), true, "abcdef", nullptr},
        {"not RIFF", "RIFX" + std::string(40, 'x'), false, "", nullptr},
        {"RIFF of another form", "RIFF" + LittleEndian32(8) + "AVI " + std::string(4, 'x'), false, "", nullptr},
        {"no fmt", RiffWave(RiffChunk("data", "abcd")), false, "", "CSound::LoadWaveFile : fmtチャンクが指定できない"},
        {"no data", RiffWave(fmt16), false, "", "CSound::LoadWaveFile : データチャンクに行けない"},
        {"data before fmt", RiffWave(RiffChunk("data", "abcd") + fmt16), false, "", "CSound::LoadWaveFile : データチャンクに行けない"},
        {"fmt claims more than the file", RiffWave(RiffChunk("fmt ", FormatBytes(pcm, 16), 5000)), false, "",
         "CSound::LoadWaveFile : データチャンクに行けない"},
        {"empty file", "", false, "", nullptr},
    };
    // The loop leaves no source open across cases, since each is a local that ends with its
    // iteration.
    for (const Case& c : cases) {
        Put("case.wav", c.file);
        // Marks the log so that a case that writes nothing leaves "before" as the last message.
        g_ErrorLog.Write("before");
        rvMmioFile source;
        // An ASSERT here ends the whole table at the first wrong open, since the checks after it
        // depend on the open's result.
        ASSERT_EQ(source.Open(m_EngineDir + "case.wav"), c.opens) << c.what;
        EXPECT_EQ(g_ErrorLog.GetLastMessage(), c.log ? c.log : "before") << c.what;
        // A refused file leaves no format, and Close reports false because nothing was opened.
        if (!c.opens) {
            EXPECT_EQ(source.GetFormat(), nullptr) << c.what;
            EXPECT_FALSE(source.Close()) << c.what;
            continue;
        }
        EXPECT_EQ(source.GetSize(), c.data.size()) << c.what;
        EXPECT_EQ(ReadAllData(source), c.data) << c.what;
        EXPECT_TRUE(source.Close());
    }
}

TEST_F(FileSourceTest, WaveFormatRecordAndPositions)
{
    WAVEFORMATEX pcm = MakePcm16Format(1, 22050);
    pcm.cbSize = 0x7777;  // not in a 16-byte record: read as 0
    Put("short-fmt.wav", RiffWave(RiffChunk("fmt ", FormatBytes(pcm, 16)) + RiffChunk("data", "0123456789")));
    rvMmioFile source;
    ASSERT_TRUE(source.Open(m_EngineDir + "short-fmt.wav"));
    ASSERT_NE(source.GetFormat(), nullptr);
    // The 16-byte record is widened to 18 bytes, with cbSize read as 0.
    EXPECT_EQ(source.GetFormatSize(), 18u);
    EXPECT_EQ(source.GetFormat()->nSamplesPerSec, 22050u);
    EXPECT_EQ(source.GetFormat()->cbSize, 0);
    char got[4] = {};
    EXPECT_EQ(source.Read(got, 3), 3u);
    EXPECT_EQ(source.GetPosition(), 3);
    // Each Read writes a log line; rfind from position 0 checks only that the line begins with
    // this text.
    EXPECT_EQ(g_ErrorLog.GetLastMessage().rfind("gcp dwDataPos ", 0), 0u);
    // Seek is relative: from position 3 it moves to 7, so the next two bytes of "0123456789" are
    // "78".
    source.Seek(4);
    EXPECT_EQ(source.Read(got, 2), 2u);
    EXPECT_EQ(std::string(got, 2), "78");
    // From position 9 a move of -100 stops at the data's start, and Rewind then reports that
    // position, 0.
    source.Seek(-100);  // kept inside the data
    EXPECT_EQ(source.GetPosition(), 0);
    EXPECT_EQ(source.Rewind(), 0);
    EXPECT_EQ(source.Read(got, 4), 4u);
    EXPECT_EQ(std::string(got, 4), "0123");

    // A longer record keeps its codec bytes.
    Put("long-fmt.wav", RiffWave(RiffChunk("fmt ", FormatBytes(pcm, 18) + "ab") + RiffChunk("data", "x")));
    rvMmioFile extended;
    ASSERT_TRUE(extended.Open(m_EngineDir + "long-fmt.wav"));
    // The record's size follows the chunk: 18 bytes plus the two codec bytes make 20.
    EXPECT_EQ(extended.GetFormatSize(), 20u);

    rvMmioFile missing;
    EXPECT_FALSE(missing.Open(m_EngineDir + "missing.wav"));
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "rvMmioFile::open " + m_EngineDir + "missing.wav" + "のファイル読み込み時のエラー");
    // A source whose open failed reports -1 for Rewind.
    EXPECT_EQ(missing.Rewind(), -1);
}

// Each case has 4 header bytes. In the first, 0xFB gives MPEG-1 layer 3, 0x90 gives bit-rate index
// 9 (128 kbps) and rate code 0 (44100), and 0x64 gives joint stereo, so 2 channels. Reserved or
// bad codes still pass the sync check but yield layer 4, rate 0 or 0 kbps.
TEST(Mp3HeaderTest, FrameHeaderTable)
{
    struct Case {
        std::uint8_t bytes[4];
        bool sync;
        int layer;
        bool mpeg2;
        int kbps;
        std::uint32_t rate;
        int channels;
    };
    const Case cases[] = {
        {{0xFF, 0xFB, 0x90, 0x64}, true, 3, false, 128, 44100, 2},
        {{0xFF, 0xF3, 0x40, 0xC4}, true, 3, true, 32, 22050, 1},
        {{0xFF, 0xFD, 0xE4, 0x00}, true, 2, false, 384, 48000, 2},
        {{0xFF, 0xFF, 0x18, 0x40}, true, 1, false, 32, 32000, 2},
        {{0xFF, 0xF7, 0x18, 0x00}, true, 1, true, 32, 16000, 2},
        {{0xFF, 0xF9, 0x90, 0x00}, true, 4, false, 0, 44100, 2},   // the reserved layer code
        {{0xFF, 0xFB, 0x9C, 0x00}, true, 3, false, 128, 0, 2},      // the reserved rate code
        {{0xFF, 0xFB, 0xF0, 0x00}, true, 3, false, 0, 44100, 2},    // the bad bit-rate code
        {{0xFF, 0x07, 0x90, 0x00}, false, 0, false, 0, 0, 0},
        {{0xFE, 0xFB, 0x90, 0x00}, false, 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Mp3FrameHeader h;
        // Byte 0 and the top three bits of byte 1 are the sync bits, so 0xFE in byte 0 or 0x07 in
        // byte 1 fails.
        ASSERT_EQ(ParseMp3FrameHeader(c.bytes, h), c.sync) << std::hex << int(c.bytes[1]) << int(c.bytes[2]);
        if (!c.sync)
            continue;
        EXPECT_EQ(h.layer, c.layer);
        EXPECT_EQ(h.mpeg2, c.mpeg2);
        EXPECT_EQ(h.kbps, c.kbps);
        EXPECT_EQ(h.rate, c.rate);
        EXPECT_EQ(h.channels, c.channels);
    }
}

// The size takes 7 bits from each of bytes 6 to 9: 0x00 0x00 0x02 0x01 is 2*128+1 = 257. The 10
// header bytes are added, plus 10 more when flag 0x10 is set on a version 4 tag, but not on
// version 3.
TEST(Mp3HeaderTest, Id3TagLengths)
{
    const std::uint8_t v3[10] = {'I', 'D', '3', 3, 0, 0x10, 0x00, 0x00, 0x02, 0x01};
    const std::uint8_t v4Footer[10] = {'I', 'D', '3', 4, 0, 0x10, 0x00, 0x00, 0x02, 0x01};
    const std::uint8_t big[10] = {'I', 'D', '3', 4, 0, 0x00, 0x7F, 0x7F, 0x7F, 0x7F};
    const std::uint8_t highBits[10] = {'I', 'D', '3', 3, 0, 0x00, 0x80, 0x80, 0x80, 0x81};
    EXPECT_EQ(Id3TagLength(v3), 257u + 10);
    EXPECT_EQ(Id3TagLength(v4Footer), 257u + 20);
    EXPECT_EQ(Id3TagLength(big), 0x0FFFFFFFu + 10);
    EXPECT_EQ(Id3TagLength(highBits), 1u + 10);  // 7 bits a byte
}

class Mp3FileTest : public FileSourceTest {
protected:
    // Builds a version 3 tag with no flags: "ID3", version byte, two zero bytes, the body size in
    // four 7-bit bytes, then bodySize filler bytes, so 10 + bodySize in all.
    static std::string Id3(std::uint32_t bodySize)
    {
        std::string tag = "ID3";
        tag += '\x03';
        tag += std::string(2, '\0');
        for (int shift : {21, 14, 7, 0})
            tag += static_cast<char>((bodySize >> shift) & 0x7F);
        return tag + std::string(bodySize, 'i');
    }
    // Starts with the 128 kbps, 44100 Hz stereo header from the table, then cycles letters by
    // offset, so any offset shows in the bytes read.
    static std::string Frames(std::size_t size)
    {
        std::string frames("\xFF\xFB\x90\x64", 4);
        for (std::size_t i = frames.size(); i < size; ++i)
            frames += static_cast<char>('a' + i % 26);
        return frames;
    }
    // A 128-byte trailer: "TAG" plus 125 filler bytes.
    static std::string Trailer() { return std::string("TAG").append(125, 't'); }
};

TEST_F(Mp3FileTest, HandsOutTheBytesBetweenTheTagsAfterTheFirstHeader)
{
    const std::string frames = Frames(1000);
    Put("tagged.mp3", Id3(300) + frames + Trailer());
    rvMp3File source;
    ASSERT_TRUE(source.Open(m_EngineDir + "tagged.mp3"));
    EXPECT_TRUE(source.HasTagTrailer());
    // The ID3 tag, the first frame header and the trailer are all left out: 1000 - 4 bytes remain.
    EXPECT_EQ(source.GetSize(), 1000u - 4);
    EXPECT_EQ(ReadAllData(source), frames.substr(4));
    const auto* f = reinterpret_cast<const MPEGLAYER3WAVEFORMAT*>(source.GetFormat());
    ASSERT_NE(f, nullptr);
    // 18 bytes of base record plus the 12 bytes counted in cbSize. The average rate is 128000 / 8
    // = 16000 bytes, and the block size is 144 * 128000 / 44100 = 417.96, cut to 417.
    EXPECT_EQ(source.GetFormatSize(), 30u);
    EXPECT_EQ(f->wfx.wFormatTag, kWaveFormatMpegLayer3);
    EXPECT_EQ(f->wfx.nChannels, 2);
    EXPECT_EQ(f->wfx.nSamplesPerSec, 44100u);
    EXPECT_EQ(f->wfx.nAvgBytesPerSec, 16000u);
    EXPECT_EQ(f->wfx.nBlockAlign, 1);
    EXPECT_EQ(f->wfx.wBitsPerSample, 0);
    EXPECT_EQ(f->wfx.cbSize, 12);
    EXPECT_EQ(f->wID, 1);
    EXPECT_EQ(f->fdwFlags, 2u);
    EXPECT_EQ(f->nBlockSize, 417);
    EXPECT_EQ(f->nFramesPerBlock, 1);
    EXPECT_EQ(f->nCodecDelay, 1393);

    // Positions count from the sound data; a seek moves the unread count with it.
    EXPECT_EQ(source.Rewind(), 0);
    // Positions count from just after the first header, so position 10 is byte 14 of frames.
    source.Seek(10);
    EXPECT_EQ(source.GetPosition(), 10);
    char got[3];
    EXPECT_EQ(source.Read(got, 3), 3u);
    EXPECT_EQ(std::string(got, 3), frames.substr(14, 3));
    // Moving far past the end leaves nothing to read, and Read returns 0.
    source.Seek(5000);
    EXPECT_EQ(source.Read(got, 3), 0u);

    Put("bare.mp3", frames);
    rvMp3File bare;
    ASSERT_TRUE(bare.Open(m_EngineDir + "bare.mp3"));
    // Without tags at either end the data still starts after the 4-byte header.
    EXPECT_FALSE(bare.HasTagTrailer());
    EXPECT_EQ(ReadAllData(bare), frames.substr(4));
}

// Every case is refused, and only the reserved layer writes a log line; a reserved rate is refused
// silently.
TEST_F(Mp3FileTest, RefusalTable)
{
    struct Case {
        const char* what;
        std::string file;
        const char* log;
    };
    const Case cases[] = {
        {"128 bytes", Frames(128), nullptr},
        {"tag reaching within 128 bytes of the end", Id3(300) + Frames(128), nullptr},
        {"I but not ID3", "IDX" + Frames(300), nullptr},
        {"no frame header", std::string(300, 'x'), nullptr},
        {"reserved layer", "\xFF\xF9\x90\x64" + std::string(300, 'x'), "rvMp3File::Open MP3が無効なレイヤ"},
        {"reserved rate", "\xFF\xFB\x9C\x64" + std::string(300, 'x'), nullptr},
        {"tag longer than the file", Id3(0) .substr(0, 6) + std::string("\x7F\x7F\x7F\x7F", 4) + Frames(300), nullptr},
    };
    for (const Case& c : cases) {
        Put("case.mp3", c.file);
        g_ErrorLog.Write("before");
        rvMp3File source;
        EXPECT_FALSE(source.Open(m_EngineDir + "case.mp3")) << c.what;
        EXPECT_EQ(g_ErrorLog.GetLastMessage(), c.log ? c.log : "before") << c.what;
        EXPECT_EQ(source.GetFormat(), nullptr) << c.what;
    }
    Put("edge.mp3", Id3(300) + Frames(129));  // one byte of audio after the tag's limit
    rvMp3File edge;
    EXPECT_TRUE(edge.Open(m_EngineDir + "edge.mp3"));
    rvMp3File missing;
    EXPECT_FALSE(missing.Open(m_EngineDir + "missing.mp3"));
    // A failed open leaves the position at -1.
    EXPECT_EQ(missing.GetPosition(), -1);
}

// The returned type shows which source took each file; a file that neither source accepts gives an
// empty result.
TEST_F(Mp3FileTest, SourcesAreTriedWaveFirst)
{
    Put("index.wav", IndexWave(4));
    Put("tagged.mp3", Id3(20) + Frames(400) + Trailer());
    auto wave = OpenSoundFileSource(m_EngineDir + "index.wav");
    ASSERT_TRUE(wave);
    EXPECT_NE(dynamic_cast<rvMmioFile*>(wave.get()), nullptr);
    auto mp3 = OpenSoundFileSource(m_EngineDir + "tagged.mp3");
    ASSERT_TRUE(mp3);
    EXPECT_NE(dynamic_cast<rvMp3File*>(mp3.get()), nullptr);
    EXPECT_FALSE(OpenSoundFileSource(m_EngineDir + "nothing.bin"));
}

}  // namespace
