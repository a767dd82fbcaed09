// Script commands reaching the real players: music, a voice and a sound effect sound together
// in the mix, each at its own frequency; the script waits for the voice; the music fades.
#include <gtest/gtest.h>

#include "script/proxy/QProxyFiles.h"
#include "script/runner/QScriptRunner.h"
#include "script/scope/QScope.h"
#include "sound/players/BgmPlayer.h"
#include "sound/players/SoundEffectPlayer.h"
#include "sound/players/VoicePlayer.h"
#include "support/PlayerTestBase.h"
#include "support/ToneMeter.h"

namespace {

class ScriptToPlayers : public PlayerTest {
protected:
    // The players come after the capture output is chosen.
    void SetUp() override
    {
        PlayerTest::SetUp();
        m_Bgm = std::make_unique<QBgmPlayer>();
        m_Voice = std::make_unique<QVoicePlayer>();
        m_Effects = std::make_unique<QSoundEffectPlayer>();
        m_Runner.SetLinks({.bgm = m_Bgm.get(), .voice = m_Voice.get(), .soundEffects = m_Effects.get()});
    }
    void TearDown() override
    {
        m_Runner.SetLinks({});
        m_Effects.reset();
        m_Voice.reset();
        m_Bgm.reset();
        PlayerTest::TearDown();
    }

    // One game frame: the players' steps, the script, then 20 ms of the mix.
    std::vector<float> GameFrame()
    {
        m_Bgm->Update();
        m_Voice->Update();
        m_Effects->UpdateAll();
        m_Runner.Run();
        const auto mix = Render(20);
        CStreamSound::StepWorkers();
        RunIdleHandlers();
        return mix;
    }
    std::vector<float> GameFrames(int count)
    {
        std::vector<float> all;
        for (int i = 0; i < count; ++i) {
            const auto mix = GameFrame();
            all.insert(all.end(), mix.begin(), mix.end());
        }
        return all;
    }

    std::unique_ptr<QBgmPlayer> m_Bgm;
    std::unique_ptr<QVoicePlayer> m_Voice;
    std::unique_ptr<QSoundEffectPlayer> m_Effects;
    QScope m_Scope;
    QScriptRunner m_Runner {m_Scope};
};

TEST_F(ScriptToPlayers, MusicVoiceAndAnEffectSoundAtTheirFrequencies)
{
    Put("music.wav", SineWave(440, 1000, 0.2));
    Put("voice.wav", SineWave(660, 300, 0.2));
    Put("hit.wav", SineWave(880, 1000, 0.2));
    Put("se.qse", "$SEF=\"hit.wav\"\r\n");
    const std::int32_t file = g_ProxyFiles.AddFile(":sound.qsn");
    for (const char* line : {"@SMD \"music.wav\"", "@SVD \"voice.wav\"", "@SEL \"se.qse\"", "@SEP 0", "@SVY 400",
                             "@SMF 200", "@SES 0", "@CWT 100000"})
        g_ProxyFiles.AppendLine(file, line);
    m_Runner.StartScript(":sound.qsn");

    const auto together = GameFrames(10);
    for (double hz : {440.0, 660.0, 880.0})
        EXPECT_GT(ToneLevel(together, hz), 0.15) << hz;
    EXPECT_LT(ToneLevel(together, 550), 0.02);
    EXPECT_TRUE(m_Bgm->IsPlaying());
    EXPECT_TRUE(m_Voice->IsPlaying());

    // The script waits 400 ms after the voice started; the voice has ended by then.
    const auto later = GameFrames(12);
    EXPECT_FALSE(m_Voice->IsPlaying());
    EXPECT_TRUE(m_Bgm->IsFading());
    EXPECT_FALSE(m_Effects->IsPlaying(0));
    GameFrames(12);
    EXPECT_FALSE(m_Bgm->IsPlaying());
    EXPECT_EQ(PeakLevel(GameFrames(3)), 0.0f);
}

}  // namespace
