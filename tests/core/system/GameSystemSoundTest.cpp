// The game system's players: stepped in every frame, stopped by a click interrupt, and saved
// and restored as one run of groups.
#include "core/system/QGameSystem.h"

#include <gtest/gtest.h>

#include "platform/audio/SoundOutput.h"
#include "platform/clock/FakeClock.h"
#include "sound/players/BgmPlayer.h"
#include "sound/players/SoundEffectPlayer.h"
#include "sound/players/VoicePlayer.h"
#include "support/SoundFiles.h"
#include "support/TempFolder.h"

namespace {

// A game system with its three players and no window: the input is the test's.
class CSoundSystem : public QGameSystem {
public:
    // The three players are made here, so Update and the save slots of the base class find them
    // all.
    CSoundSystem()
    {
        Bgm = std::make_unique<QBgmPlayer>();
        Voice = std::make_unique<QVoicePlayer>();
        SoundEffects = std::make_unique<QSoundEffectPlayer>();
    }
    // Answers IsDecidePushed; together with ClickInterruptFlag it sets off the click interrupt in
    // Update.
    bool m_Decide = false;
    void CreateInput() override {}
    void UpdateInput() override {}
    bool IsDecidePushed() override { return m_Decide; }
    // The script always reports that it is still running, so Update never ends the play because of
    // it.
    bool RunScript() override { return true; }
    void StartScript(const std::string&) override {}
};

class GameSystemSoundTest : public ::testing::Test {
protected:
    void SetUp() override { SetSoundOutputKind(SoundOutputKind::Null); }
    void TearDown() override { SetSoundOutputKind(SoundOutputKind::System); }

    // m_Clock is declared before m_UseClock, so the clock exists when ScopedClock installs it for
    // the fixture's lifetime.
    FakeClock m_Clock {1000};
    ScopedClock m_UseClock {m_Clock};
    CTempFolder m_Folder;
};

TEST_F(GameSystemSoundTest, FramesStepThePlayersAndAClickInterruptStopsThem)
{
    m_Folder.Write("a.wav", IndexWave(44100 * 3));
    CSoundSystem system;
    // A 100 ms wait: it still holds after one Update, and once the clock is 150 ms later the next
    // Update ends it.
    system.Bgm->SetWaitTime(100);
    system.Update();
    EXPECT_TRUE(system.Bgm->IsWaiting());
    m_Clock.Advance(150);
    system.Update();
    EXPECT_FALSE(system.Bgm->IsWaiting());

    system.Voice->Prepare(m_Folder.Engine("a.wav"));
    system.Voice->Play(true);
    system.SoundEffects->Load(m_Folder.Engine("a.wav"));
    system.SoundEffects->PlayLoop(0);
    ASSERT_TRUE(system.Voice->IsPlaying());
    ASSERT_TRUE(system.SoundEffects->IsPlaying(0));
    // A raised interrupt flag and a decide input in the same Update stop both the voice and the
    // looping effect in channel 0.
    system.ClickInterruptFlag = 1;
    system.m_Decide = true;
    system.Update();
    EXPECT_FALSE(system.Voice->IsPlaying());
    EXPECT_FALSE(system.SoundEffects->IsPlaying(0));
}

TEST_F(GameSystemSoundTest, SavedSoundGroupsComeBackInTheirOrder)
{
    CSoundSystem system;
    system.Bgm->m_FadeSpeed = 123;
    system.Voice->m_FadeSpeed = 456;
    system.SoundEffects->m_Enabled = false;
    // A snapshot of the whole game in slot 0, as the save slots write and read it.
    system.EnvPath.UserPrefix = m_Folder.Engine("G.");
    system.SaveSlots.TakeSnapshot();
    ASSERT_TRUE(system.SaveSlots.SaveSlot(0, {}));
    const std::string bytes = m_Folder.Read("G.S00");
    // A tag that is missing gives npos, which is larger than any position, so a BGM or VOI group
    // that is missing or out of order fails the comparisons below.
    const std::size_t bgm = bytes.find("BGM"), voi = bytes.find("VOI"), snd = bytes.find("SND");
    ASSERT_NE(snd, std::string::npos);
    EXPECT_LT(bgm, voi);
    EXPECT_LT(voi, snd);

    // The fields are changed after the save, so matching values after LoadSlot must come from the
    // slot.
    system.Bgm->m_FadeSpeed = 1;
    system.Voice->m_FadeSpeed = 2;
    system.SoundEffects->m_Enabled = true;
    ASSERT_TRUE(system.SaveSlots.LoadSlot(0));
    EXPECT_EQ(system.Bgm->m_FadeSpeed, 123);
    EXPECT_EQ(system.Voice->m_FadeSpeed, 456);
    EXPECT_FALSE(system.SoundEffects->m_Enabled);
}

}  // namespace
