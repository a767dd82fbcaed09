// The voice player: prepared and current voices, the voice switch by name prefix (letter
// case and double-byte characters), fades, and the saved group.
#include <gtest/gtest.h>

#include "sound/players/VoicePlayer.h"
#include "support/PlayerTestBase.h"
#include "support/ToneMeter.h"

namespace {

class VoicePlayerTest : public PlayerTest {};

TEST_F(VoicePlayerTest, PlayTakesThePreparedVoiceAtTheMaximumVoiceVolume)
{
    m_Settings.VoiceMaxVolume = -600;
    Put("a.wav", SineWave(660, 500));
    QVoicePlayer voice;
    EXPECT_FALSE(voice.Prepare(""));
    EXPECT_FALSE(voice.Prepare(m_EngineDir + "none.wav"));
    ASSERT_TRUE(voice.Prepare(m_EngineDir + "a.wav"));
    EXPECT_FALSE(voice.IsPlaying());
    ASSERT_TRUE(voice.Play(false));
    EXPECT_EQ(voice.GetFileName(), m_EngineDir + "a.wav");
    EXPECT_EQ(voice.GetFileNameReady(), "");
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_EQ(voice.GetSound().GetVolume(), -600);
    EXPECT_NEAR(ToneLevel(Render(200), 660), 0.5 * VolumeToGain(-600), 0.02);
    Render(400);
    EXPECT_FALSE(voice.IsPlaying());
    ASSERT_TRUE(voice.Play(false));   // the current voice again
    EXPECT_TRUE(voice.IsPlaying());
}

TEST_F(VoicePlayerTest, TheVoiceSwitchSilencesNamesByPrefixInAnyLetterCase)
{
    Put("alice01.wav", SineWave(660, 300));
    Put("bob01.wav", SineWave(660, 300));
    m_System.m_VoiceGroups = {"ALICE", "Bob", "ア"};
    QVoicePlayer voice;
    struct Case {
        const char* flags;
        const char* file;
        bool plays;
    };
    const Case cases[] = {
        {"E", "alice01.wav", false}, {"D", "alice01.wav", true}, {"DE", "bob01.wav", false},
        {"E", "bob01.wav", true},    {"", "alice01.wav", true},  {"EEE", "carol.wav", false},
    };
    for (const Case& c : cases) {
        m_System.VoiceSwitchFlags = c.flags;
        voice.Prepare(c.file);   // names relative to the game folder, as scripts give them
        voice.Play(false);
        EXPECT_EQ(voice.IsPlaying(), c.plays) << c.flags << " " << c.file;
        voice.Stop();
    }
    // A double-byte name compares by characters: "ア" (83 41) is no prefix of "ヂ" (83 61),
    // whose second byte only looks like a lower-case letter. A skipped voice counts as
    // played; one that is tried without a file does not start.
    m_System.VoiceSwitchFlags = "DDE";
    voice.Prepare("ア01.wav");
    EXPECT_TRUE(voice.Play(false));
    voice.Prepare("ヂ01.wav");
    EXPECT_FALSE(voice.Play(false));
}

TEST_F(VoicePlayerTest, AFadeStopsTheVoiceInTheUpdateAfterItEnds)
{
    Put("long.wav", SineWave(660, 3000));
    QVoicePlayer voice;
    ASSERT_TRUE(voice.Prepare(m_EngineDir + "long.wav"));
    ASSERT_TRUE(voice.Play(true));
    voice.FadeOut(100);
    for (int i = 0; i < 5; ++i) {
        Frame();
        voice.Update();
    }
    EXPECT_TRUE(voice.IsPlaying());
    Frame();
    voice.Update();
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(voice.GetSound().GetVolume(), 0);
}

TEST_F(VoicePlayerTest, ARestoreReplaysALoopingVoiceAndStartsFromAnEmptyPlayer)
{
    Put("a.wav", SineWave(660, 300));
    Put("b.wav", SineWave(880, 300));
    const std::string a = m_EngineDir + "a.wav", b = m_EngineDir + "b.wav";
    QSerialize archive;
    QVoicePlayer voice;
    {
        QVoicePlayer saved;
        saved.Prepare(a);
        saved.Play(true);
        saved.Prepare(b);
        SaveInto(saved, archive);
    }
    voice.LoadState(archive);
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_TRUE(voice.GetSound().IsLoopPlay());
    EXPECT_EQ(voice.GetFileName(), a);
    EXPECT_EQ(voice.GetFileNameReady(), b);
    Render(700);
    EXPECT_TRUE(voice.IsPlaying());

    QVoicePlayer empty;
    SaveInto(empty, archive);
    voice.LoadState(archive);
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(voice.GetFileName(), "");
    EXPECT_EQ(voice.GetFileNameReady(), "");
    EXPECT_FALSE(voice.Play(false));   // nothing prepared, nothing current: nothing starts
    EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(VoicePlayerTest, AVoicePlayedOnceKeepsItsNameThroughEveryLaterSaveAndLoad)
{
    Put("a.wav", SineWave(660, 300));
    Put("b.wav", SineWave(880, 300));
    const std::string a = m_EngineDir + "a.wav", b = m_EngineDir + "b.wav";
    QSerialize archive;
    {
        QVoicePlayer saved;
        saved.Prepare(a);
        saved.Play(false);
        SaveInto(saved, archive);
    }
    // Each round: another voice is live, the slot is loaded and saved again.
    for (int round = 0; round < 2; ++round) {
        QVoicePlayer voice;
        voice.Prepare(b);
        voice.Play(true);
        voice.LoadState(archive);
        EXPECT_FALSE(voice.IsPlaying()) << round;
        EXPECT_EQ(voice.GetFileName(), a) << round;
        EXPECT_EQ(voice.GetFileNameReady(), a) << round << ": it comes back prepared";
        SaveInto(voice, archive);
        if (round == 1) {
            // The script's replay plays it under its own name.
            EXPECT_TRUE(voice.Play(false));
            EXPECT_TRUE(voice.IsPlaying());
            EXPECT_EQ(voice.GetFileName(), a);
        }
    }
}

}  // namespace
