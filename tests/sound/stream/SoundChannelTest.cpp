// Sound channels: play, pause and resume, seeking, the end of a non-looping piece, the stop
// fade, and running with no device.
#include <gtest/gtest.h>

#include "sound/stream/SoundChannel.h"
#include "support/ShortDataReaders.h"
#include "support/SoundTestBase.h"

namespace {

// Gives the sample the index wave holds at a frame: the frame number cast to 16 bits, so frame
// 44100 wraps to 44100 - 65536 = -21436.
std::int16_t Index(std::uint32_t frame)
{
    return static_cast<std::int16_t>(frame);
}

class SoundChannelTest : public SoundTest {};

TEST_F(SoundChannelTest, ANonLoopingChannelEndsNearItsEndAndPlaysAgainFromZero)
{
    CSoundChannel channel;
    ASSERT_EQ(channel.Open(PutIndexWave("one.wav", 44100).c_str()), 0);
    EXPECT_EQ(channel.GetLength(), 1000);
    ASSERT_EQ(channel.Play(), 0);
    int endedAt = -1;
    // Renders in 10 ms steps until the channel stops. endedAt stays -1 if it never stops within
    // 1200 ms, which fails the lower bound below.
    for (int ms = 10; ms <= 1200 && endedAt < 0; ms += 10) {
        RenderStepping(10);
        if (!channel.IsPlay())
            endedAt = ms;
    }
    EXPECT_GE(endedAt, 900);   // within 100 ms of the end
    EXPECT_LE(endedAt, 1000);
    EXPECT_EQ(channel.GetCurrentPos(), 1000);  // stopped at the end
    ASSERT_EQ(channel.Play(), 0);
    // Sample 1500 of the 40 ms render holds 1500 only if the new run starts again at frame 0.
    EXPECT_EQ(Left(RenderStepping(40))[1500], 1500);  // past the old run's stop fade
}

TEST_F(SoundChannelTest, AChannelWhoseDataEndsBeforeItsLengthEndsWithTheData)
{
    CSoundChannel channel;
    channel.SetReaderFactory(CRingPtr<CPCMReaderFactory>(new ShortDataFactory));
    ASSERT_EQ(channel.Open(PutIndexWave("one.wav", 44100).c_str()), 0);
    EXPECT_EQ(channel.GetLength(), 2000);
    ASSERT_EQ(channel.Play(), 0);
    // 1100 ms passes the one second of data but not the 2000 ms length the factory's reader
    // states, so the stop follows the data.
    RenderStepping(1100);
    EXPECT_FALSE(channel.IsPlay());
}

TEST_F(SoundChannelTest, PauseAndReplayResumeFromThePausedPosition)
{
    CSoundChannel channel;
    ASSERT_EQ(channel.Open(PutIndexWave("three.wav", 3 * 44100).c_str()), 0);
    // Replay and Pause answer 99 while nothing has played.
    EXPECT_EQ(channel.Replay(), 99);
    EXPECT_EQ(channel.Pause(), 99);
    channel.Play();
    RenderStepping(1500);
    ASSERT_EQ(channel.Pause(), 0);
    EXPECT_TRUE(channel.IsPause());
    EXPECT_FALSE(channel.IsPlay());
    // Positions are in milliseconds: 1500 ms rendered gives 1500.
    EXPECT_EQ(channel.GetCurrentPos(), 1500);
    EXPECT_EQ(channel.Pause(), 99);
    // The WAVE reader starts streams on whole seconds: the piece goes on from 1 s.
    ASSERT_EQ(channel.Play(), 0);  // Play while paused resumes
    EXPECT_FALSE(channel.IsPause());
    EXPECT_EQ(Left(RenderStepping(10))[0], Index(44100));
    EXPECT_EQ(channel.Replay(), 99);
}

TEST_F(SoundChannelTest, SeeksClampToTheLengthAndRestartAPlayingChannel)
{
    CSoundChannel channel;
    ASSERT_EQ(channel.Open(PutIndexWave("two.wav", 2 * 44100).c_str()), 0);
    // Seeks clamp into the length: 5000 becomes 2000 here, and -5 becomes 0 below.
    EXPECT_EQ(channel.SetCurrentPos(5000), 0);
    EXPECT_EQ(channel.GetCurrentPos(), 2000);
    EXPECT_EQ(channel.SetCurrentPos(-5), 0);
    EXPECT_EQ(channel.GetCurrentPos(), 0);
    channel.SetLoopPlay(true);
    channel.Play();
    RenderStepping(300);
    EXPECT_EQ(channel.SetCurrentPos(1000), 0);
    EXPECT_TRUE(channel.IsPlay());
    // After the seek, sample 1500 holds frame 44100 + 1500, so the playing channel restarted at 1
    // s.
    EXPECT_EQ(Left(RenderStepping(40))[1500], Index(44100 + 1500));
    channel.Pause();
    EXPECT_EQ(channel.SetCurrentPos(1999), 0);  // while paused only the paused position moves
    EXPECT_EQ(channel.GetCurrentPos(), 1999);
    EXPECT_TRUE(channel.IsPause());
}

TEST_F(SoundChannelTest, StopReturnsAtOnceAndLeavesTheFadeToTheMixer)
{
    CSoundChannel channel;
    ASSERT_EQ(channel.Open(PutIndexWave("two.wav", 2 * 44100).c_str()), 0);
    EXPECT_EQ(channel.SetVolume(-300), 1);  // no buffer yet: kept for the play
    channel.SetLoopPlay(true);
    channel.Play();
    RenderStepping(200);
    // The clock's sleep count, unchanged across Stop, shows Stop did not wait out the fade.
    const std::uint32_t sleeps = m_Clock.SleepCount();
    EXPECT_EQ(channel.Stop(), 1);
    EXPECT_EQ(m_Clock.SleepCount(), sleeps);
    EXPECT_FALSE(channel.IsPlay());
    EXPECT_EQ(channel.GetVolume(), -300);
    EXPECT_EQ(channel.GetCurrentPos(), 0);
    const auto left = Left(Render(30));
    EXPECT_NE(left[0], 0);              // the piece goes on, fading ...
    // Frame 1056 (24 ms) is already quieter than the start, and frame 1146 (26 ms) is silent.
    EXPECT_LT(std::abs(left[24 * 44]), std::abs(left[0]));
    EXPECT_EQ(left[26 * 441 / 10], 0);  // ... and is silent after 25 ms
    EXPECT_EQ(channel.Stop(), 1);       // also when nothing plays
    EXPECT_EQ(channel.Play(), 0);
    // The kept -300, read as hundredths of a decibel, scales by 10^(-3/20) ≈ 0.7079. Sample 100
    // therefore holds about 70.8.
    EXPECT_NEAR(Left(RenderStepping(10))[100], 100 * 0.7079, 1.0);
}

TEST_F(SoundChannelTest, VolumeSetBeforePlayReachesTheStream)
{
    CSoundChannel channel;
    ASSERT_EQ(channel.Open(PutIndexWave("one.wav", 44100).c_str()), 0);
    channel.SetVolume(-2000);
    channel.Play();
    // -2000 scales by 10^(-20/20) = 0.1, so sample 400 holds about 40.
    EXPECT_NEAR(Left(RenderStepping(10))[400], 40.0, 1.0);
    EXPECT_EQ(channel.GetVolume(), -2000);
}

TEST_F(SoundChannelTest, OpenAndPlayResults)
{
    CSoundChannel channel;
    // Play answers 2 with nothing opened and 1 after a failed open. Close brings it back to 2.
    EXPECT_EQ(channel.Play(), 2);
    EXPECT_EQ(channel.Open((m_EngineDir + "missing.wav").c_str()), 1);
    EXPECT_EQ(channel.Play(), 1);
    EXPECT_FALSE(channel.IsPlay());
    EXPECT_EQ(channel.Close(), 0);
    EXPECT_EQ(channel.Play(), 2);
}

TEST_F(SoundChannelTest, WithNoDeviceANonLoopingChannelStillEnds)
{
    // With the null output nothing renders. The loop below advances the clock and steps the
    // workers itself, 20 ms at a time, until the channel stops.
    SetSoundOutputKind(SoundOutputKind::Null);
    CSoundChannel channel;
    ASSERT_EQ(channel.Open(PutIndexWave("one.wav", 44100).c_str()), 0);
    ASSERT_EQ(channel.Play(), 0);
    int ms = 0;
    while (channel.IsPlay() && ms < 3000) {
        m_Clock.Advance(20);
        CStreamSound::StepWorkers();
        ms += 20;
    }
    EXPECT_GE(ms, 900);
    EXPECT_LE(ms, 1100);
    // No capture output is open, so the null output was used.
    EXPECT_EQ(GetOpenCaptureOutput(), nullptr);
}

}  // namespace
