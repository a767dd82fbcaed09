// Static sounds on the capture output: loading, sharing, play and pause, frequency,
// positions, the stop fade and the registry-wide operations.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>

#include "foundation/log/ErrorLog.h"
#include "sound/device/DirectSound.h"
#include "sound/device/Sound.h"
#include "support/ScopedThreadEndCheck.h"
#include "support/SoundTestBase.h"

namespace {

class StaticSoundTest : public SoundTest {
protected:
    // A mono file holding one sample value throughout.
    std::string PutLevelWave(const std::string& name, std::uint32_t frames, std::int16_t level)
    {
        // Two bytes per mono 16-bit frame. The loop copies the level into each frame.
        std::string data(frames * 2, '\0');
        for (std::uint32_t i = 0; i < frames; ++i)
            std::memcpy(&data[i * 2], &level, 2);
        Put(name, WaveFile(MakePcm16Format(1, kRate), data));
        return m_EngineDir + name;
    }
};

TEST_F(StaticSoundTest, ALongSoundsDecodeStopsAtTheThreadsEnd)
{
    // 1.6 MB of PCM, decoded in two blocks with a look at the end after each (the factory
    // looks once before, when the Ogg reader has found no Ogg file).
    const std::string name = PutIndexWave("long.wav", 400000);
    {
        // Checked at the second look, the decode is given up: Load returns 1, logs the read error
        // and leaves the sound empty.
        CScopedThreadEndCheck check(2);
        CSound sound;
        EXPECT_EQ(sound.Load(name), 1);
        EXPECT_EQ(check.Looks(), 2);
        EXPECT_EQ(g_ErrorLog.GetLastMessage(), "CSound::Load " + name + "のファイル読み込み時のエラー");
        EXPECT_EQ(sound.GetName(), "");
        EXPECT_EQ(sound.Play(), 1);
    }
    // With the check at 0, all three looks pass and the load completes.
    CScopedThreadEndCheck never(0);
    CSound sound;
    ASSERT_EQ(sound.Load(name), 0);
    EXPECT_EQ(never.Looks(), 3);
    // The length is in milliseconds: frames × 1000 / rate, truncated.
    EXPECT_EQ(sound.GetLength(), 400000 * 1000 / static_cast<int>(kRate));
    // Both blocks are there: the frame at 9,069 ms, 399,942, plays (6,726 as a 16-bit sample).
    ASSERT_EQ(sound.Play(), 0);
    // Seeking to the last millisecond reaches the second decoded block.
    ASSERT_EQ(sound.SetCurrentPos(sound.GetLength() - 1), 0);
    const auto left = Left(Render(1));
    EXPECT_EQ(left[0], static_cast<std::int16_t>(399942));
}

TEST_F(StaticSoundTest, TwoSoundsOfOneNameShareTheDataAndPlayApart)
{
    const std::string name = PutIndexWave("index.wav", 4410);
    CSound first, second;
    ASSERT_EQ(first.Load(name), 0);
    ::unlink((m_Dir + "/index.wav").c_str());  // the second reads no file
    // The second Load succeeds without the file because the data is shared by name.
    ASSERT_EQ(second.Load(name), 0);
    // 4410 frames make 100 ms.
    EXPECT_EQ(first.GetLength(), 100);
    EXPECT_EQ(second.GetLength(), 100);
    EXPECT_EQ(second.GetName(), name);

    ASSERT_EQ(first.Play(), 0);
    EXPECT_TRUE(first.IsPlay());
    EXPECT_FALSE(second.IsPlay());
    // Ten milliseconds render 441 frames. The index wave's sample equals its frame index, so frame
    // 440 reads 440.
    auto left = Left(Render(10));
    EXPECT_EQ(left[0], 0);
    EXPECT_EQ(left[440], 440);
    // The second sound starts at frame 0 while the first goes on from 441, and the mix adds them.
    ASSERT_EQ(second.Play(), 0);
    left = Left(Render(1));
    EXPECT_EQ(left[0], 441 + 0);  // both play: 441 from the first and 0 from the second
    EXPECT_EQ(left[5], 446 + 5);
    // Both 100 ms sounds have ended by now.
    Render(100);
    EXPECT_FALSE(first.IsPlay());
    EXPECT_FALSE(second.IsPlay());
}

TEST_F(StaticSoundTest, LoadResults)
{
    CSound sound;
    const std::string name = PutIndexWave("index.wav", 100);
    ASSERT_EQ(sound.Load(name), 0);
    // An empty name returns 0 and clears the sound. Afterwards Play and SetVolume fail with 1, and
    // the getters return -1.
    EXPECT_EQ(sound.Load(""), 0);  // empties
    EXPECT_EQ(sound.GetName(), "");
    EXPECT_EQ(sound.Play(), 1);
    EXPECT_EQ(sound.GetCurrentPos(), -1);
    EXPECT_EQ(sound.GetFrequency(), -1);
    EXPECT_EQ(sound.SetVolume(0), 1);

    EXPECT_EQ(sound.Load(m_EngineDir + "missing.wav"), 1);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "CSound::Load " + m_EngineDir + "missing.wav" + "のファイル読み込み時のエラー");
    EXPECT_EQ(sound.GetName(), "");

    // A reader whose format the device does not play (24-bit samples).
    WAVEFORMATEX deep = MakePcm16Format(1, 8000);
    // Three bytes per mono 24-bit frame, 8000 × 3 bytes a second. Load returns 7 when the buffer
    // cannot be created.
    deep.wBitsPerSample = 24;
    deep.nBlockAlign = 3;
    deep.nAvgBytesPerSec = 24000;
    Put("deep.wav", WaveFile(deep, std::string(300, '\0')));
    EXPECT_EQ(sound.Load(m_EngineDir + "deep.wav"), 7);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "CSound::LoadのCreateSoundBuffer()で失敗！");
}

TEST_F(StaticSoundTest, PauseCountsAndReplayResumes)
{
    CSound sound;
    ASSERT_EQ(sound.Load(PutIndexWave("index.wav", 44100)), 0);
    // Pause and Replay are counted. Pausing twice takes two Replays before it plays again.
    EXPECT_EQ(sound.Pause(), 0);  // neither playing nor paused: left alone
    EXPECT_EQ(sound.Replay(), 0);
    EXPECT_FALSE(sound.IsPlay());
    sound.Play();
    Render(10);
    sound.Pause();
    sound.Pause();
    EXPECT_FALSE(sound.IsPlay());
    sound.Replay();
    EXPECT_FALSE(sound.IsPlay());
    sound.Replay();
    EXPECT_TRUE(sound.IsPlay());
    // It resumes 10 ms in, at frame 441.
    EXPECT_EQ(Left(Render(1))[0], 441);  // on from where it stood
}

TEST_F(StaticSoundTest, FrequencyTable)
{
    CSound sound;
    ASSERT_EQ(sound.Load(PutIndexWave("index.wav", 100)), 0);
    struct Case {
        int hz, result, after;
    };
    // Accepted rates run from 100 to 100000 Hz. A rate outside that range returns 2 and keeps the
    // last one; 50 still leaves the file's 44100. 0 restores the file's own rate.
    const Case cases[] = {{50, 2, 44100}, {100, 0, 100}, {100000, 0, 100000}, {100001, 2, 100000},
                          {-5, 2, 100000}, {22050, 0, 22050}, {0, 0, 44100}};
    for (const Case& c : cases) {
        EXPECT_EQ(sound.SetFrequency(c.hz), c.result) << c.hz;
        EXPECT_EQ(sound.GetFrequency(), c.after) << c.hz;
    }
}

TEST_F(StaticSoundTest, PositionsOfACdQualitySound)
{
    CSound sound;
    // Four bytes per stereo 16-bit frame for 61 seconds, so the length is 61000 ms.
    Put("long.wav", WaveFile(MakePcm16Format(2, 44100), std::string(44100 * 4 * 61, '\0')));
    ASSERT_EQ(sound.Load(m_EngineDir + "long.wav"), 0);
    EXPECT_EQ(sound.GetLength(), 61000);
    ASSERT_EQ(sound.SetCurrentPos(60000), 0);
    EXPECT_EQ(sound.GetCurrentPos(), 60000);
    // A position equal to the length is past the end and refused.
    EXPECT_NE(sound.SetCurrentPos(61000), 0);
    EXPECT_EQ(sound.SetCurrentPos(-1), -1);
}

TEST_F(StaticSoundTest, TimeConversions)
{
    CSound sound;
    int h = 0, m = 0, s = 0, ms = 0;
    // 3600000 + 120000 + 3000 + 4 = 3723004 ms.
    const int t = 1 * 3600000 + 2 * 60000 + 3 * 1000 + 4;
    ASSERT_EQ(sound.MillisecondsToTime(t, h, m, s, ms), 0);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(ms, 4);
    int back = 0;
    ASSERT_EQ(sound.TimeToMilliseconds(back, h, m, s, ms), 0);
    EXPECT_EQ(back, t);
    EXPECT_EQ(sound.MillisecondsToTime(-1, h, m, s, ms), -1);
    // A negative total or a negative component returns -1.
    EXPECT_EQ(sound.TimeToMilliseconds(back, 0, -1, 0, 0), -1);
}

TEST_F(StaticSoundTest, StopReturnsAtOnceAndTheMixerFadesTheNextTwentyFiveMilliseconds)
{
    CSound sound;
    ASSERT_EQ(sound.Load(PutLevelWave("level.wav", 44100, 16384)), 0);
    ASSERT_EQ(sound.SetVolume(-500), 0);
    sound.SetLoopPlay(true);
    sound.Play();
    Render(100);
    // The sleep count shows that Stop spends no clock time before returning.
    const std::uint32_t sleptBefore = m_Clock.SleepCount();
    EXPECT_EQ(sound.Stop(), 0);
    EXPECT_EQ(m_Clock.SleepCount(), sleptBefore);  // no time spent by the caller
    EXPECT_FALSE(sound.IsPlay());
    // The fade leaves the stored volume at -500, and Stop rewinds the position to 0.
    EXPECT_EQ(sound.GetVolume(), -500);
    EXPECT_EQ(sound.GetCurrentPos(), 0);

    const auto left = Left(Render(30));
    // The volume falls from -500 to -10000 over 25 ms, 380 each millisecond.
    const int step = (-500 + 10000) / 25;
    for (int t : {0, 1, 12, 24}) {
        // The frame at millisecond t is t × 44.1 rounded up. At t = 12 that is frame 530, where
        // the expected level is 16384 × 10^((-500 - 4560) / 2000), about 48.
        const int frame = (t * 441 + 9) / 10;
        EXPECT_NEAR(left[frame], 16384 * std::pow(10.0, (-500 - step * t) / 2000.0), 1.0) << t;
    }
    // Frame 1103, just past 25 ms, is already silent.
    EXPECT_EQ(left[25 * 441 / 10 + 1], 0);
    EXPECT_EQ(left.back(), 0);
    // The next play starts at its volume from the start.
    sound.Play();
    // Back at -500 from the start: 16384 × 10^-0.25 is about 9213.
    EXPECT_NEAR(Left(Render(1))[0], 16384 * std::pow(10.0, -500 / 2000.0), 1.0);
}

TEST_F(StaticSoundTest, RegistryWideOperations)
{
    const std::string name = PutIndexWave("index.wav", 100);
    CSound a, b, empty;
    a.Load(name);
    b.Load(name);
    // The volume is set on every loaded sound.
    CSound::SetVolumeAll(-1200);
    EXPECT_EQ(a.GetVolume(), -1200);
    EXPECT_EQ(b.GetVolume(), -1200);
    CSound::RestoreAll();  // buffers are never lost: nothing changes
    EXPECT_EQ(a.GetName(), name);
    EXPECT_EQ(a.Restore(), 0);
    // An empty sound has nothing to restore and returns 1.
    EXPECT_EQ(empty.Restore(), 1);
    CSound::ReleaseAll();
    EXPECT_EQ(a.GetName(), "");
    // After ReleaseAll the name is cleared and Play fails. The length of 100 frames, 2 ms, still
    // reads back.
    EXPECT_EQ(b.GetLength(), 2);  // kept until the next load
    EXPECT_EQ(b.Play(), 1);
}

TEST_F(StaticSoundTest, SoundsUseTheFactoryTheyAreGiven)
{
    // Counts each reader it creates, then hands creation to the base factory.
    struct CountingFactory : CPCMReaderFactory {
        int* made;
        explicit CountingFactory(int* counter) : made(counter) {}
        CPCMReader* CreateReader(const std::string& name) override
        {
            ++*made;
            return CPCMReaderFactory::CreateReader(name);
        }
    };
    int made = 0;
    CRingPtr<CPCMReaderFactory> factory(new CountingFactory(&made));
    CSound sound;
    sound.SetReaderFactory(factory);
    ASSERT_EQ(sound.Load(PutIndexWave("index.wav", 10)), 0);
    // One Load asks the given factory for exactly one reader, and the sound returns that same
    // factory object.
    EXPECT_EQ(made, 1);
    CRingPtr<CPCMReaderFactory> shared = sound.GetReaderFactory();
    EXPECT_EQ(shared.Get(), factory.Get());
}

TEST_F(StaticSoundTest, WithoutADeviceTheNullOutputLetsTimePass)
{
    SetSoundOutputKind(SoundOutputKind::Null);
    CSound sound;
    ASSERT_EQ(sound.Load(PutIndexWave("index.wav", 44100)), 0);
    sound.Play();
    m_Clock.Advance(500);
    // With no device, the position follows the fake clock. After 1001 ms the 1000 ms sound has
    // ended.
    EXPECT_EQ(sound.GetCurrentPos(), 500);
    m_Clock.Advance(501);
    EXPECT_FALSE(sound.IsPlay());
}

}  // namespace
