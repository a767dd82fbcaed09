// The loop walk of the readers that loop inside their data, on index WAVE files (exact
// samples) and on an Ogg Vorbis file encoded by the test (checked against its own plain
// decode).
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "sound/readers/OggPCMReader.h"
#include "sound/readers/RawWave.h"
#include "support/OggVorbisMaker.h"
#include "support/ScratchFolderTest.h"
#include "support/SoundFiles.h"

namespace {

// Adds to the scratch-folder fixture a read helper that turns the bytes a reader delivers into one
// value per frame; with the index files each value is the number of the frame it came from, so a
// loop walk can be checked as a plain sequence.
class LoopingReadTest : public ScratchFolderTest {
protected:
    // Makes a single Read call and converts only the bytes it reported, so a read that comes up
    // short at the data's end yields fewer values rather than trailing zeros.
    std::vector<int> ReadFrames(CPCMReader& reader, std::uint32_t bytes)
    {
        std::vector<std::uint8_t> buffer(bytes);
        const std::uint32_t got = reader.Read(buffer.data(), bytes);
        return LeftSamples(buffer.data(), got);
    }
};

// Expands inclusive runs, e.g. {{0,4},{2,4}} gives 0,1,2,3,4,2,3,4; a run whose from exceeds its
// to adds nothing.
std::vector<int> Sequence(std::initializer_list<std::pair<int, int>> runs)
{
    std::vector<int> out;
    for (auto [from, to] : runs)
        for (int i = from; i <= to; ++i)
            out.push_back(i);
    return out;
}

TEST_F(LoopingReadTest, RawWaveLoopTable)
{
    Put("ten.wav", IndexWave(10));
    struct Case {
        const char* what;
        bool loop;
        int start, end;
        std::uint32_t bytes;
        std::vector<int> frames;
    };
    const Case cases[] = {
        {"no loop: short, at the end", false, 0, 0, 12 * 4, Sequence({{0, 9}})},
        {"loop, no range: from frame 0", true, 0, 0, 25 * 4, Sequence({{0, 9}, {0, 9}, {0, 4}})},
        {"range 2..5: up to frame 4, on at 2", true, 2, 5, 12 * 4, Sequence({{0, 4}, {2, 4}, {2, 4}, {2, 2}})},
        {"range 3..4 crossed many times in one read", true, 3, 4, 8 * 4, Sequence({{0, 3}, {3, 3}, {3, 3}, {3, 3}, {3, 3}})},
        {"range past the data: the whole data", true, 2, 20, 14 * 4, Sequence({{0, 9}, {0, 3}})},
        {"range end = start: no range", true, 5, 5, 14 * 4, Sequence({{0, 9}, {0, 3}})},
        {"range end before start: no range", true, 6, 3, 14 * 4, Sequence({{0, 9}, {0, 3}})},
        {"range without loop flag", false, 2, 5, 14 * 4, Sequence({{0, 9}})},
        {"count off the frame grid", true, 0, 0, 3 * 4 + 2, Sequence({{0, 2}})},
    };
    for (const Case& c : cases) {
        // A new reader per case keeps one case's position and loop settings out of the next.
        CrvRawWave reader;
        ASSERT_TRUE(reader.Open((m_EngineDir + "ten.wav").c_str())) << c.what;
        reader.SetLoop(c.loop);
        reader.SetLoopRange(c.start, c.end);
        EXPECT_EQ(ReadFrames(reader, c.bytes), c.frames) << c.what;
    }
}

TEST_F(LoopingReadTest, RawWaveGoesOnWhereItStood)
{
    Put("ten.wav", IndexWave(10));
    CrvRawWave reader;
    ASSERT_TRUE(reader.Open((m_EngineDir + "ten.wav").c_str()));
    EXPECT_TRUE(reader.SetLoop(false));   // true after construction
    EXPECT_FALSE(reader.SetLoop(true));
    reader.SetLoopRange(2, 5);
    // Reads that do not end on the range still continue seamlessly.
    EXPECT_EQ(ReadFrames(reader, 3 * 4 + 1), Sequence({{0, 2}}));
    // Frames 3 and 4 reach the range end, then 2 and 3 follow in the same read: 4 frames.
    EXPECT_EQ(ReadFrames(reader, 4 * 4), Sequence({{3, 4}, {2, 3}}));
    // Placed beyond the loop end, the next read goes to the loop start at once.
    ASSERT_TRUE(reader.SetCurrentPos(7 * 4));
    EXPECT_EQ(ReadFrames(reader, 4 * 4), Sequence({{2, 4}, {2, 2}}));
    // A position off the grid means the frame holding it.
    reader.SetLoopRange(0, 0);
    ASSERT_TRUE(reader.SetCurrentPos(6 * 4 + 3));
    // Byte 27 lies inside frame 6, so two frames from there are 6 and 7.
    EXPECT_EQ(ReadFrames(reader, 2 * 4), Sequence({{6, 7}}));
}

// 88207 stereo frames are 352828 bytes and 2000 ms. MillisecondsToBytes(1500) drops the half
// second, giving 44100 × 4, and 88200 bytes at 176400 bytes a second is 500 ms.
TEST_F(LoopingReadTest, RawWaveSizesAndTimes)
{
    Put("rate.wav", WaveFile(MakePcm16Format(2, 44100), IndexFrames16(0, 44100 * 2 + 7)));
    CrvRawWave reader;
    ASSERT_TRUE(reader.Open((m_EngineDir + "rate.wav").c_str()));
    EXPECT_EQ(reader.GetPCMLength(), (44100u * 2 + 7) * 4);
    EXPECT_EQ(reader.GetLength(), 2000);
    EXPECT_EQ(reader.MillisecondsToBytes(1500), 44100u * 4);  // whole seconds
    EXPECT_EQ(reader.SecondsToBytes(4), 4u * 44100 * 4);
    EXPECT_EQ(reader.BytesToMilliseconds(44100 * 2), 500u);
    // A data chunk that is not a whole number of frames ends at its last whole frame.
    Put("ragged.wav", WaveFile(MakePcm16Format(2, 44100), IndexFrames16(0, 5).append("xy")));
    CrvRawWave ragged;
    ASSERT_TRUE(ragged.Open((m_EngineDir + "ragged.wav").c_str()));
    // Five frames of 4 bytes; the trailing "xy" is not counted.
    EXPECT_EQ(ragged.GetPCMLength(), 20u);
    ragged.SetLoop(true);
    // Looping over the five whole frames: 0..4, then 0..2 to fill eight.
    EXPECT_EQ(ReadFrames(ragged, 8 * 4), Sequence({{0, 4}, {0, 2}}));
}

// A zero byte rate, a zero block size or a changed format tag each make Open fail, and the reader
// then reports no format and no length.
TEST_F(LoopingReadTest, RawWaveRefusesWhatItCannotTime)
{
    WAVEFORMATEX zeroRate = MakePcm16Format(2, 44100);
    zeroRate.nAvgBytesPerSec = 0;
    WAVEFORMATEX zeroBlock = MakePcm16Format(2, 44100);
    zeroBlock.nBlockAlign = 0;
    WAVEFORMATEX adpcm = MakePcm16Format(1, 8000);
    adpcm.wFormatTag = 0x11;
    for (const auto& [name, format] : {std::pair {"zero-rate.wav", zeroRate}, std::pair {"zero-block.wav", zeroBlock},
                                       std::pair {"adpcm.wav", adpcm}}) {
        Put(name, WaveFile(format, IndexFrames16(0, 100)));
        CrvRawWave reader;
        EXPECT_FALSE(reader.Open((m_EngineDir + name).c_str())) << name;
        EXPECT_EQ(reader.GetFormat(), nullptr);
        EXPECT_EQ(reader.GetLength(), 0);
    }
}

// The Ogg reader against a plain decode of the same file.
class OggLoopTest : public LoopingReadTest {
protected:
    // Sizes the buffer 64 samples beyond the reported length so a read that delivered more than
    // that length would show, then trims to what Read returned.
    std::vector<std::int16_t> DecodeAll(const std::string& name)
    {
        COggPCMReader reader;
        EXPECT_TRUE(reader.Open(name.c_str()));
        std::vector<std::int16_t> all(reader.GetPCMLength() / 2 + 64);
        const std::uint32_t got = reader.Read(all.data(), static_cast<std::uint32_t>(all.size() * 2));
        all.resize(got / 2);
        return all;
    }
    std::vector<std::int16_t> ReadSamples(CPCMReader& reader, std::uint32_t bytes)
    {
        // The extra element lets an odd byte count fit in the buffer.
        std::vector<std::int16_t> out(bytes / 2 + 1);
        const std::uint32_t got = reader.Read(out.data(), bytes);
        out.resize(got / 2);
        return out;
    }
    // Half-open sample range [from, to); for stereo the indices count interleaved samples, not
    // frames.
    static std::vector<std::int16_t> Slice(const std::vector<std::int16_t>& all, std::size_t from, std::size_t to)
    {
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.begin() + static_cast<std::ptrdiff_t>(to)};
    }
};

TEST_F(OggLoopTest, MonoFileFormatLengthAndEnd)
{
    // One second of mono at 8000 Hz: 16000 bytes, 2 bytes a frame.
    Put("mono.ogg", MakeOggVorbis(1, 8000, 8000));
    const std::string name = m_EngineDir + "mono.ogg";
    COggPCMReader reader;
    ASSERT_TRUE(reader.Open(name.c_str()));
    const WAVEFORMATEX* f = reader.GetFormat();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->wFormatTag, kWaveFormatPcm);
    EXPECT_EQ(f->nChannels, 1);
    EXPECT_EQ(f->nSamplesPerSec, 8000u);
    EXPECT_EQ(f->wBitsPerSample, 16);
    EXPECT_EQ(f->nBlockAlign, 2);
    EXPECT_EQ(f->nAvgBytesPerSec, 16000u);
    EXPECT_EQ(reader.GetPCMLength(), 16000u);
    EXPECT_EQ(reader.GetLength(), 1000);
    EXPECT_EQ(reader.MillisecondsToBytes(250), 4000u);
    EXPECT_EQ(reader.BytesToMilliseconds(8000), 500u);
    EXPECT_EQ(reader.SecondsToBytes(2), 32000u);
    EXPECT_FALSE(reader.SetLoop(true));
    EXPECT_TRUE(reader.SetLoop(false));

    std::vector<std::uint8_t> buffer(20000);
    EXPECT_EQ(reader.Read(buffer.data(), 15000), 15000u);
    // Of 16000 bytes, 15000 went in the first read, so only 1000 remain.
    EXPECT_EQ(reader.Read(buffer.data(), 4000), 1000u);  // short at the end
    EXPECT_EQ(reader.Read(buffer.data(), 4000), 0u);
    EXPECT_EQ(reader.Read(nullptr, 4000), 0u);
}

TEST_F(OggLoopTest, LoopsThroughItsRangeAndFromFrameZero)
{
    Put("mono.ogg", MakeOggVorbis(1, 8000, 8000));
    const std::string name = m_EngineDir + "mono.ogg";
    const auto all = DecodeAll(name);
    ASSERT_EQ(all.size(), 8000u);

    COggPCMReader plain;
    ASSERT_TRUE(plain.Open(name.c_str()));
    plain.SetLoop(true);
    // From frame 6000 a 3000-frame looping read takes 6000..7999, then 0..999.
    auto expected = Slice(all, 6000, 8000);
    const auto head = Slice(all, 0, 1000);
    expected.insert(expected.end(), head.begin(), head.end());
    ASSERT_TRUE(plain.SetCurrentPos(6000 * 2));
    EXPECT_EQ(ReadSamples(plain, 3000 * 2), expected);

    COggPCMReader ranged;
    ASSERT_TRUE(ranged.Open(name.c_str()));
    ranged.SetLoop(true);
    ranged.SetLoopRange(1000, 1500);
    // Range 1000..1500: 1500 frames up to the end, then three laps of 500 make the 3000 asked.
    expected = Slice(all, 0, 1500);
    for (int lap = 0; lap < 3; ++lap) {
        const auto range = Slice(all, 1000, 1500);
        expected.insert(expected.end(), range.begin(), range.end());
    }
    EXPECT_EQ(ReadSamples(ranged, 3000 * 2), expected);
    ASSERT_TRUE(ranged.SetCurrentPos(4000 * 2));  // beyond the loop end: at the loop start at once
    EXPECT_EQ(ReadSamples(ranged, 10 * 2), Slice(all, 1000, 1010));
}

TEST_F(OggLoopTest, ALoopingStereoReadOffTheFrameGridDoesNotRestart)
{
    Put("stereo.ogg", MakeOggVorbis(2, 8000, 4000));
    const std::string name = m_EngineDir + "stereo.ogg";
    const auto all = DecodeAll(name);
    COggPCMReader reader;
    ASSERT_TRUE(reader.Open(name.c_str()));
    reader.SetLoop(true);
    // 4k + 2 bytes: k whole frames are delivered, and the next read goes on from frame k.
    EXPECT_EQ(ReadSamples(reader, 4 * 1000 + 2), Slice(all, 0, 2000));
    EXPECT_EQ(ReadSamples(reader, 4 * 10), Slice(all, 2000, 2020));

    // Positioning goes by whole stereo frames: 250 ms lands at 250 ms.
    ASSERT_TRUE(reader.SetCurrentPos(reader.MillisecondsToBytes(250)));
    EXPECT_EQ(reader.GetCurrentPos(), 250);
    // 250 ms at 8000 Hz is frame 2000, which is sample 4000 in the interleaved decode.
    EXPECT_EQ(ReadSamples(reader, 4 * 10), Slice(all, 2 * 2000, 2 * 2010));
}

TEST_F(OggLoopTest, WhatIsNotOggVorbisFailsQuietly)
{
    Put("fake.ogg", "OggS but not really a stream");
    Put("ten.wav", IndexWave(10));
    // Covers an "OggS" file that is no stream, a WAVE file, a missing file and an empty name; each
    // leaves the reader with no format, no length, nothing to read and no position to set.
    for (const char* name : {"fake.ogg", "ten.wav", "missing.ogg", ""}) {
        COggPCMReader reader;
        // The empty name gets no folder prefix, so the path really is empty.
        EXPECT_FALSE(reader.Open((std::string(*name ? m_EngineDir : "") + name).c_str())) << name;
        EXPECT_EQ(reader.GetFormat(), nullptr);
        EXPECT_EQ(reader.GetPCMLength(), 0u);
        EXPECT_EQ(reader.GetLength(), 0);
        std::uint8_t byte;
        EXPECT_EQ(reader.Read(&byte, 1), 0u);
        EXPECT_FALSE(reader.SetCurrentPos(0));
    }
}

}  // namespace
