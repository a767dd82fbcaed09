// The mixer lines as the game sets them, the line fader and the volume fader on the fake
// clock.
#include <gtest/gtest.h>

#include <optional>

#include "foundation/log/ErrorLog.h"
#include "platform/audio/MixerLines.h"
#include "platform/clock/FakeClock.h"
#include "sound/midi/NullMIDIOutput.h"
#include "sound/mixer/AudioMixer.h"
#include "sound/mixer/MixerLineFader.h"
#include "sound/mixer/VolumeFader.h"

namespace {

class MixerTest : public ::testing::Test {
protected:
    // The mixer lines are shared by every test, so each test starts and ends from their reset
    // state.
    void SetUp() override { ResetMixerLines(); }
    void TearDown() override { ResetMixerLines(); }

    // Reads the line's left and right volume on the platform side as a pair, to compare with the
    // expected channels.
    static std::pair<int, int> Channels(int line)
    {
        std::uint16_t l = 0, r = 0;
        GetMixerLineVolume(line, l, r);
        return {l, r};
    }

    FakeClock m_Clock {100};
    // Declared after the clock it uses, so it is built after the clock and destroyed before it;
    // the fader tests advance m_Clock.
    ScopedClock m_UseClock {m_Clock};
};

TEST_F(MixerTest, SetVolumeGoldens)
{
    CAudioMixer mixer;
    EXPECT_TRUE(mixer.IsOpened());
    struct Case {
        std::uint32_t volume;
        int balance;
        std::pair<int, int> channels;
        int readVolume, readBalance;
    };
    // The volume is clamped to 0xFFFF and goes to the louder channel. A positive balance cuts the
    // right channel and a negative one the left, by its share of 0x8000: 0x8000 at 0x4000 gives a
    // right of 0x4000. Read back, the louder channel is the volume and the balance is recomputed
    // from the pair, so 0x9000 reads 0x8000, -0x9000 reads -0x7FFF, and a volume of 0 reads
    // balance 0.
    const Case cases[] = {
        {0x8000, -0x4000, {0x3FFF, 0x8000}, 0x8000, -0x4000},
        {0x12345, 0x9000, {0xFFFF, 0}, 0xFFFF, 0x8000},
        {0xFFFF, 0, {0xFFFF, 0xFFFF}, 0xFFFF, 0},
        {0x8000, 0x4000, {0x8000, 0x4000}, 0x8000, 0x4000},
        {0x8000, -0x9000, {0, 0x8000}, 0x8000, -0x7FFF},
        {0xFFFF, -0x4000, {0x7FFE, 0xFFFF}, 0xFFFF, -0x4000},   // the left share is of 0x7FFF
        {0, 0x1234, {0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(mixer.SetVolume(kMixerLineWave, c.volume, c.balance), 0);
        EXPECT_EQ(Channels(kMixerLineWave), c.channels) << std::hex << c.volume << " " << c.balance;
        int volume = -1, balance = -1;
        ASSERT_EQ(mixer.GetVolume(kMixerLineWave, volume, balance), 0);
        EXPECT_EQ(volume, c.readVolume) << std::hex << c.volume << " " << c.balance;
        EXPECT_EQ(balance, c.readBalance) << std::hex << c.volume << " " << c.balance;
    }
}

TEST_F(MixerTest, LinesThatDoNotExistFailWithTheirLine)
{
    CAudioMixer mixer;
    int volume = 0, balance = 0;
    EXPECT_EQ(mixer.SetVolume(4, 0x1000, 0), -1);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "4のIDのオーディオ コンポーネントは、このサウンドボードにはサポートされていませんでした");
    EXPECT_EQ(mixer.GetVolume(-1, volume, balance), -1);
    // Restoring a line that does not exist returns 2, not -1.
    EXPECT_EQ(mixer.RestoreVolume(9), 2);
    bool mute = false;
    EXPECT_EQ(mixer.GetMute(4, mute), -1);
    // Muting reaches the platform line as well as the mixer's own reading.
    EXPECT_EQ(mixer.SetMute(kMixerLineCd, true), 0);
    EXPECT_EQ(mixer.GetMute(kMixerLineCd, mute), 0);
    EXPECT_TRUE(mute);
    EXPECT_TRUE(GetMixerLineMute(kMixerLineCd));
}

TEST_F(MixerTest, ClosingPutsTheKeptSettingsBack)
{
    // Set before the mixer opens, so this is the setting the mixer keeps and later restores.
    SetMixerLineVolume(kMixerLineSynth, 0x4000, 0x2000);
    {
        CAudioMixer mixer;
        mixer.SetVolume(kMixerLineSynth, 0xFFFF, 0);
        mixer.SetMute(kMixerLineSynth, true);
        mixer.SetVolume(kMixerLineMaster, 0x100, 0);
        // Scaling goes from the kept volume at the kept balance.
        ASSERT_EQ(mixer.ScaleVolume(kMixerLineSynth, 0.5, 0), 0);
        // This is half of the kept 0x4000 at the kept 2:1 balance, not half of the 0xFFFF just
        // set.
        EXPECT_EQ(Channels(kMixerLineSynth), std::make_pair(0x2000, 0x1000));
        ASSERT_EQ(mixer.RestoreVolume(kMixerLineSynth), 0);
        EXPECT_EQ(Channels(kMixerLineSynth), std::make_pair(0x4000, 0x2000));
        mixer.SetVolume(kMixerLineSynth, 0x1111, 0);
    }
    // After closing, the synth volume, the master line and the mute are all back as they were
    // before opening.
    EXPECT_EQ(Channels(kMixerLineSynth), std::make_pair(0x4000, 0x2000));
    EXPECT_EQ(Channels(kMixerLineMaster), std::make_pair(0xFFFF, 0xFFFF));
    EXPECT_FALSE(GetMixerLineMute(kMixerLineSynth));
    {
        CAudioMixer mixer;  // saved settings become what closing restores
        mixer.SetVolume(kMixerLineCd, 0x3000, 0);
        mixer.SaveVolumes();
        mixer.SetVolume(kMixerLineCd, 0x1000, 0);
    }
    EXPECT_EQ(Channels(kMixerLineCd), std::make_pair(0x3000, 0x3000));
}

TEST_F(MixerTest, LineFaderGoesLinearlyToSilenceAndResetRestores)
{
    CMixerLineFader fader;
    // Saved first so that Reset has 0x8000 to return to.
    fader.GetMixer().SetVolume(kMixerLineCd, 0x8000, 0);
    fader.GetMixer().SaveVolumes();
    fader.StartFadeOut(kMixerLineCd, 1000);
    EXPECT_TRUE(fader.IsFading(kMixerLineCd));
    EXPECT_TRUE(fader.IsActive());
    m_Clock.Advance(250);
    fader.OnIdle();
    // A quarter of the way through, 0x8000 has lost a quarter and stands at 0x6000.
    EXPECT_EQ(Channels(kMixerLineCd), std::make_pair(0x6000, 0x6000));
    m_Clock.Advance(750);
    fader.OnIdle();
    EXPECT_TRUE(fader.IsFading(kMixerLineCd));  // at the end, not past it
    m_Clock.Advance(1);
    fader.OnIdle();
    EXPECT_FALSE(fader.IsFading(kMixerLineCd));
    EXPECT_FALSE(fader.IsActive());
    EXPECT_EQ(Channels(kMixerLineCd), std::make_pair(0, 0));
    fader.Reset(kMixerLineCd);
    EXPECT_EQ(Channels(kMixerLineCd), std::make_pair(0x8000, 0x8000));
    // A fade of no time is done at once, not divided by zero.
    fader.StartFadeOut(kMixerLineSynth, 0);
    EXPECT_FALSE(fader.IsFading(kMixerLineSynth));
    EXPECT_EQ(Channels(kMixerLineSynth), std::make_pair(0, 0));
}

// A silent target that records the volumes it is given.
class VolumeProbe : public CNullMIDIOutput {
public:
    int SetVolume(int volume) override
    {
        m_Volume = volume;
        return 0;
    }
    int GetVolume() override { return m_Volume; }

    // Starts at 1, a value no fader in these tests writes, so any write shows.
    int m_Volume = 1;
};

TEST_F(MixerTest, VolumeFaderRunsLinearlyInDecibels)
{
    VolumeProbe probe;
    {
        CVolumeFader fader;
        fader.SetTarget(&probe);
        fader.SetBaseVolume(-500);
        // Start writes the base volume at once, before any time passes.
        fader.Start(1000);
        EXPECT_EQ(probe.m_Volume, -500);
        m_Clock.Advance(500);
        fader.OnIdle();
        // Halfway from -500 to -10000: -500 + (-9500 / 2) = -5250.
        EXPECT_EQ(probe.m_Volume, -5250);
        m_Clock.Advance(500);
        fader.OnIdle();
        EXPECT_EQ(probe.m_Volume, -10000);
        EXPECT_TRUE(fader.IsFading());
        // Past the end, the volume holds at -10000 and the fade is over.
        m_Clock.Advance(20);
        fader.OnIdle();
        EXPECT_EQ(probe.m_Volume, -10000);
        EXPECT_FALSE(fader.IsFading());
        fader.OnIdle();
        EXPECT_FALSE(fader.IsActive());

        fader.Start(0);  // done at once
        EXPECT_EQ(probe.m_Volume, -10000);
        EXPECT_FALSE(fader.IsFading());
        fader.Reset();
        EXPECT_EQ(probe.m_Volume, -500);
        // Overwritten so that the check after the block shows the fader's destruction writing the
        // base volume back.
        probe.m_Volume = 7;
    }
    EXPECT_EQ(probe.m_Volume, -500);  // the fader's end puts the base volume back
}

}  // namespace
