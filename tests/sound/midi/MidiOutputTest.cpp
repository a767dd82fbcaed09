// The MIDI players: the sequencer player rendering into the synth line of the capture mix,
// its positions from the tempo map, stop and resume, its end notice through the main
// window's message pump, and the null player.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/log/ErrorLog.h"
#include "platform/audio/MixerLines.h"
#include "platform/midi/MidiSequencer.h"
#include "sound/midi/MIDIOutput.h"
#include "sound/midi/MIDIOutputMCI.h"
#include "sound/midi/NullMIDIOutput.h"
#include "support/BodyApp.h"
#include "support/MidiFiles.h"
#include "support/SoundTestBase.h"
#include "support/ToneMeter.h"

namespace {

class MidiOutputTest : public SoundTest {
protected:
    std::string PutMidi(const std::string& name, const std::string& bytes)
    {
        Put(name, bytes);
        return m_EngineDir + name;
    }
};

TEST_F(MidiOutputTest, TheFirstPlayerChoosesTheSequencerWhenTheSoundFontIsThere)
{
    CMIDIOutput midi;
    EXPECT_EQ(CMIDIOutput::GetKind(), CMIDIOutput::kKindSequencer);
    EXPECT_EQ(midi.GetVolume(), 0);
    EXPECT_EQ(midi.GetLength(), -1);   // no file, no sequencer yet
}

TEST_F(MidiOutputTest, TheSynthesizerStartsOnlyWhenAMidiFileIsOpened)
{
    // A fresh process each, so that no earlier test has started the synthesizer.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string name = PutMidi("a.mid", OneNoteMidi(96));
    auto useWithout = [] {
        CMIDIOutput midi;
        midi.SetLoopPlay(true);
        midi.SetVolume(-100);
        midi.GetVolume();
        midi.Play();
        midi.Replay();
        midi.Stop();
        midi.Pause();
        midi.IsPlay();
        midi.GetLength();
        midi.SetCurrentPos(10);
        midi.GetCurrentPos();
        midi.Close();
        std::exit(IsMidiSynthStarting() ? 1 : 0);
    };
    EXPECT_EXIT(useWithout(), ::testing::ExitedWithCode(0), "");
    auto open = [&] {
        CMIDIOutput midi;
        std::exit(midi.Open(name.c_str()) == 0 && IsMidiSynthStarting() ? 0 : 1);
    };
    EXPECT_EXIT(open(), ::testing::ExitedWithCode(0), "");
}

TEST_F(MidiOutputTest, PlaysTheNoteInTheSynthLineWithPositionsFromTheTempoMap)
{
    const std::string name = PutMidi("a.mid", OneNoteMidi(384));
    CMIDIOutputMCI midi;
    ASSERT_EQ(midi.Open(name.c_str()), 0);
    EXPECT_EQ(midi.GetCurrentPos(), -1);
    ASSERT_EQ(midi.Play(), 0);
    EXPECT_TRUE(midi.IsPlay());
    EXPECT_EQ(midi.GetLength(), 2000);

    Render(100);   // the attack
    const auto mix = Render(500);
    EXPECT_GT(ToneLevel(mix, 440), 0.02);
    EXPECT_GT(ToneLevel(mix, 440), 5 * ToneLevel(mix, 370));
    EXPECT_GT(ToneLevel(mix, 440), 5 * ToneLevel(mix, 523.25));
    EXPECT_NEAR(midi.GetCurrentPos(), 600, 30);

    // The synth line carries it: muted, the mix is silent.
    SetMixerLineMute(kMixerLineSynth, true);
    EXPECT_EQ(PeakLevel(Render(50)), 0.0f);
    SetMixerLineMute(kMixerLineSynth, false);

    // Stop keeps the position for Replay; Play starts at 0.
    ASSERT_EQ(midi.Stop(), 0);
    EXPECT_FALSE(midi.IsPlay());
    const int stopped = midi.GetCurrentPos();
    EXPECT_NEAR(stopped, 650, 30);
    Render(200);
    EXPECT_EQ(midi.GetCurrentPos(), stopped);
    ASSERT_EQ(midi.Replay(), 0);
    Render(100);
    EXPECT_NEAR(midi.GetCurrentPos(), stopped + 100, 30);
    ASSERT_EQ(midi.Play(), 0);
    Render(100);
    EXPECT_NEAR(midi.GetCurrentPos(), 100, 30);

    // Seeking a playing song goes on from there; outside the song it is refused.
    ASSERT_EQ(midi.SetCurrentPos(1500), 0);
    Render(100);
    EXPECT_NEAR(midi.GetCurrentPos(), 1600, 30);
    EXPECT_EQ(midi.SetCurrentPos(2500), -1);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "Err SetCurrentPos");

    // Without a window nothing hears of the end: the position stops at the length.
    Render(600);
    EXPECT_EQ(midi.GetCurrentPos(), 2000);
}

TEST_F(MidiOutputTest, MissingAndUnplayableFilesFailWithTheirLogLines)
{
    CMIDIOutputMCI midi;
    EXPECT_EQ(midi.Open((m_EngineDir + "none.mid").c_str()), 1);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "CMIDIOutputMCI::Openで読み込むファイルが無い" + m_EngineDir + "none.mid");
    EXPECT_EQ(midi.Play(), 1);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "CMIDIOutput::MIDIデバイスがオープンできない。");

    const std::string name = PutMidi("bad.mid", "MThd\0\0\0\6\0\0\0\1\xE7\x28");
    ASSERT_EQ(midi.Open(name.c_str()), 0);
    EXPECT_EQ(midi.Play(), 1);
    EXPECT_EQ(midi.Stop(), 1);
    EXPECT_EQ(midi.GetLength(), -1);
}

TEST_F(MidiOutputTest, TheEndNoticeLoopsALoopingPlayerAndStopsAnyOther)
{
    const std::string name = PutMidi("a.mid", OneNoteMidi(96));   // 500 ms
    CBodyApp app([&](CBodyApp& self) {
        CMIDIOutputMCI looping;
        ASSERT_EQ(looping.Open(name.c_str()), 0);
        looping.SetLoopPlay(true);
        ASSERT_EQ(looping.Play(), 0);
        Render(550);
        EXPECT_EQ(looping.GetCurrentPos(), 500);
        self.PumpMessage();   // the notice starts it again from 0
        EXPECT_TRUE(looping.IsPlay());
        Render(100);
        EXPECT_NEAR(looping.GetCurrentPos(), 100, 30);

        // A notice of an earlier start is dropped.
        looping.SetLoopPlay(false);
        Render(450);
        EXPECT_TRUE(looping.IsPlay());
        ASSERT_EQ(looping.Play(), 0);   // starts again before the notice is pumped
        self.PumpMessage();
        EXPECT_TRUE(looping.IsPlay());
        Render(550);
        self.PumpMessage();   // the current start's notice: not looping, so it stops
        EXPECT_FALSE(looping.IsPlay());
        EXPECT_EQ(looping.GetCurrentPos(), 500);
        self.Close();
    });
    EXPECT_EQ(app.Run(), 0);
}

TEST(NullMidiOutputTest, PlaysNothingAndKnowsNothing)
{
    CNullMIDIOutput midi;
    EXPECT_EQ(midi.Open("x.mid"), 0);
    EXPECT_EQ(midi.Play(), 0);
    EXPECT_FALSE(midi.IsPlay());
    EXPECT_EQ(midi.SetLoopPlay(true), 0);
    EXPECT_TRUE(midi.IsLoopPlay());
    EXPECT_EQ(midi.GetLength(), -1);
    EXPECT_EQ(midi.GetCurrentPos(), -1);
    EXPECT_EQ(midi.SetCurrentPos(10), -1);
    EXPECT_EQ(midi.SetVolume(0), -1);
    EXPECT_EQ(midi.GetVolume(), -10000);
}

}  // namespace
