// The sound-effect player: ".qse" definitions, bare sound files, queues of single-buffer
// effects, copies of multi-buffer effects, groups, fades (and a play during a fade), the saved
// group, and many players sharing the one device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "foundation/log/ErrorLog.h"
#include "sound/device/DirectSound.h"
#include "sound/players/SoundEffectPlayer.h"
#include "support/EndFromQuestion.h"
#include "support/OggVorbisMaker.h"
#include "support/PlayerTestBase.h"

namespace {

constexpr float kLevel = 0.25f;

class SoundEffectPlayerTest : public PlayerTest {
protected:
    // A mono file holding kLevel for ms.
    void PutLevelWave(const std::string& name, std::uint32_t ms)
    {
        const std::uint32_t frames = ms * kRate / 1000;
        const auto level = static_cast<std::int16_t>(kLevel * 32768);
        std::string data(frames * 2, '\0');
        for (std::uint32_t i = 0; i < frames; ++i)
            std::memcpy(&data[i * 2], &level, 2);
        Put(name, WaveFile(MakePcm16Format(1, kRate), data));
    }
    void PutDefinition(const std::string& name, const std::string& lines) { Put(name, lines); }
    std::string Engine(const std::string& name) { return m_EngineDir + name; }

    // Frames: the mix of each (counting how many of its samples hold n x kLevel), then the
    // player's step.
    int FramesOfLevel(QSoundEffectPlayer& player, int frames, int copies = 1)
    {
        int count = 0;
        for (int i = 0; i < frames; ++i) {
            const auto mix = Render(20);
            for (std::size_t s = 0; s < mix.size(); s += 2)
                count += std::fabs(mix[s] - copies * kLevel) < 0.01f ? 1 : 0;
            CStreamSound::StepWorkers();
            RunIdleHandlers();
            player.UpdateAll();
        }
        return count;
    }
};

TEST_F(SoundEffectPlayerTest, DefinitionsSetEveryEffectAndStopAtAnIncompletePair)
{
    PutLevelWave("a.wav", 100);
    PutLevelWave("b.wav", 100);
    struct Expect {
        bool single;
        int limit, interval, fade, group;
        std::size_t buffers;   // loaded when the definition is read
    };
    struct Case {
        const char* what;
        std::string lines;
        std::vector<Expect> effects;
        bool logged;
    };
    const Expect plain {false, 0, 1, 2000, -1, 1};
    const Case cases[] = {
        {"every key", "$SEF=\"a.wav\",\"b.wav\",\"\"\r\n#SEE=1,7\r\n#SES=1,2,9,9\r\n#SEM=0,3\r\n#SET=0,500,1,800\r\n#SEP=1\r\n#SEG=0,4,1,4\r\n",
         {{false, 0, 3, 500, 4, 1}, {true, 2, 1, 800, 4, 0}, {false, 0, 1, 2000, -1, 0}}, false},
        {"no sound files: nothing else is read", "#SEE=0\r\n#SES=0,1\r\n", {}, false},
        {"an incomplete #SES pair ends the reading",
         "$SEF=\"a.wav\",\"b.wav\"\r\n#SES=0,3,1\r\n#SEM=0,5\r\n#SET=0,10\r\n#SEP=0\r\n#SEG=0,1\r\n",
         {{false, 3, 1, 2000, -1, 0}, {false, 0, 1, 2000, -1, 0}}, true},
        {"an incomplete #SET pair does not", "$SEF=\"a.wav\"\r\n#SET=0,10,0\r\n#SEG=0,2\r\n",
         {{false, 0, 1, 10, 2, 1}}, true},
        {"a missing sound file silences its effect", "$SEF=\"none.wav\",\"a.wav\"\r\n", {{false, 0, 1, 2000, -1, 0}, plain}, true},
    };
    for (const Case& c : cases) {
        PutDefinition("def.qse", c.lines);
        g_ErrorLog.Write("-");
        QSoundEffectPlayer player;
        player.Load(Engine("def.qse"));
        EXPECT_EQ(player.GetFileName(), Engine("def.qse")) << c.what;
        ASSERT_EQ(player.GetEffectCount(), static_cast<int>(c.effects.size())) << c.what;
        for (std::size_t i = 0; i < c.effects.size(); ++i) {
            const Expect& e = c.effects[i];
            const QSoundEffectChannel& effect = *player.GetEffect(static_cast<int>(i));
            EXPECT_EQ(effect.m_SingleBuffer, e.single) << c.what << " " << i;
            EXPECT_EQ(effect.m_QueueLimit, e.limit) << c.what << " " << i;
            EXPECT_EQ(effect.m_MinInterval, e.interval) << c.what << " " << i;
            EXPECT_EQ(effect.m_FadeTime, e.fade) << c.what << " " << i;
            EXPECT_EQ(effect.m_Group, e.group) << c.what << " " << i;
            EXPECT_EQ(effect.GetBufferCount(), e.buffers) << c.what << " " << i;
        }
        EXPECT_EQ(g_ErrorLog.GetLastMessage() != "-", c.logged) << c.what;
    }
    // The effects' files are found beside the definition.
    ASSERT_EQ(::system(("mkdir -p '" + m_Dir + "/se'").c_str()), 0);
    PutDefinition("se/def.qse", "$SEF=\"a.wav\"\r\n");
    PutLevelWave("se/a.wav", 100);
    QSoundEffectPlayer player;
    player.Load(Engine("se\\def.qse"));
    ASSERT_EQ(player.GetEffectCount(), 1);
    EXPECT_EQ(player.GetEffect(0)->GetFileName(), Engine("se\\a.wav"));
}

TEST_F(SoundEffectPlayerTest, APlayEndingWhileTheEffectsPreloadLeavesTheRestUnloaded)
{
    // Each preload asks first: they are the definition's last questions.
    constexpr int kEffects = 40;
    PutLevelWave("a.wav", 20);
    std::string names = "$SEF=\"a.wav\"";
    for (int i = 1; i < kEffects; ++i)
        names += ",\"a.wav\"";
    PutDefinition("many.qse", names + "\r\n");
    // The effects loaded, and the questions the definition asked.
    const auto load = [&](int endFrom) {
        CEndFromQuestion core(endFrom);
        QSoundEffectPlayer player;
        player.Load(Engine("many.qse"));
        EXPECT_EQ(player.GetEffectCount(), kEffects);
        int loaded = 0;
        for (int i = 0; i < player.GetEffectCount(); ++i)
            loaded += static_cast<int>(player.GetEffect(i)->GetBufferCount());
        return std::pair(loaded, core.Questions());
    };
    const auto [whole, questions] = load(0);
    EXPECT_EQ(whole, kEffects);
    for (const int loaded : {0, kEffects / 2})
        EXPECT_EQ(load(questions - kEffects + 1 + loaded).first, loaded);
}

TEST_F(SoundEffectPlayerTest, BareFilesAreAddedAndADefinitionReplacesThem)
{
    PutLevelWave("a.wav", 100);
    Put("b.ogg", MakeOggVorbis(1, 44100, 4410));
    PutDefinition("def.qse", "$SEF=\"a.wav\"\r\n");
    QSoundEffectPlayer player;
    player.Load(Engine("a.wav"));
    player.Load(Engine("b.ogg"));
    player.Load(Engine("c.txt"));
    ASSERT_EQ(player.GetEffectCount(), 2);
    EXPECT_EQ(player.GetEffect(1)->GetFileName(), Engine("b.ogg"));
    EXPECT_EQ(player.GetFileName(), "");
    player.Load(Engine("def.qse"));
    EXPECT_EQ(player.GetEffectCount(), 1);
    player.Clear();
    EXPECT_EQ(player.GetEffectCount(), 0);
    EXPECT_EQ(player.GetFileName(), "");

    player.m_Enabled = false;
    player.Load(Engine("a.wav"));
    EXPECT_EQ(player.GetEffectCount(), 0);
}

TEST_F(SoundEffectPlayerTest, ASingleBufferEffectQueuesUpToItsLimit)
{
    PutLevelWave("a.wav", 100);   // 4410 frames a play
    struct Case {
        const char* limit;
        int requests;
        int plays;
    };
    for (const Case c : {Case{"", 2, 1}, Case{"#SES=0,2\r\n", 4, 3}, Case{"#SES=0,-1\r\n", 4, 4}}) {
        PutDefinition("def.qse", std::string("$SEF=\"a.wav\"\r\n#SEE=0\r\n") + c.limit);
        QSoundEffectPlayer player;
        player.Load(Engine("def.qse"));
        for (int i = 0; i < c.requests; ++i)
            player.Play(0);
        const int frames = FramesOfLevel(player, 30);
        EXPECT_NEAR(frames / 4410.0, c.plays, 0.1) << c.limit;
    }

    // A looped request that is queued is served looping and empties the queue; once served,
    // it no longer holds off the requests after it.
    PutDefinition("def.qse", "$SEF=\"a.wav\"\r\n#SEE=0\r\n#SES=0,5\r\n");
    QSoundEffectPlayer player;
    player.Load(Engine("def.qse"));
    player.Play(0);
    player.PlayLoop(0);
    player.Play(0);   // ignored while the looped request waits
    FramesOfLevel(player, 30);
    EXPECT_TRUE(player.IsPlaying(0));
    player.Play(0);   // queued behind the loop
    player.Stop(0);   // a stop keeps the queue
    EXPECT_FALSE(player.IsPlaying(0));
    player.UpdateAll();
    EXPECT_TRUE(player.IsPlaying(0));
    EXPECT_NEAR(FramesOfLevel(player, 30) / 4410.0, 1, 0.1);   // once, not looping

    // A looped request that the queue cannot take is dropped like any other, and the effect
    // plays again once it has ended.
    PutDefinition("def.qse", "$SEF=\"a.wav\"\r\n#SEE=0\r\n");
    QSoundEffectPlayer single;
    single.Load(Engine("def.qse"));
    single.Play(0);
    single.PlayLoop(0);
    FramesOfLevel(single, 10);
    EXPECT_FALSE(single.IsPlaying(0));
    single.Play(0);
    EXPECT_TRUE(single.IsPlaying(0));
    EXPECT_NEAR(FramesOfLevel(single, 30) / 4410.0, 1, 0.1);
}

TEST_F(SoundEffectPlayerTest, StopAllDropsTheQueuedRequestsButAStopKeepsThem)
{
    PutLevelWave("a.wav", 100);
    PutDefinition("def.qse", "$SEF=\"a.wav\",\"a.wav\"\r\n#SEE=0,1\r\n#SES=0,-1,1,-1\r\n");
    QSoundEffectPlayer player;
    player.Load(Engine("def.qse"));
    for (int n : {0, 1}) {
        player.Play(n);
        player.Play(n);
        player.PlayLoop(n);
    }
    player.Stop(1);
    player.StopAll();
    EXPECT_FALSE(player.IsPlaying(0));
    player.UpdateAll();
    EXPECT_FALSE(player.IsPlaying(0));
    EXPECT_FALSE(player.IsPlaying(1));
    EXPECT_EQ(FramesOfLevel(player, 10), 0);

    // A single stop leaves the queue to be served.
    player.Play(0);
    player.Play(0);
    player.Stop(0);
    player.UpdateAll();
    EXPECT_TRUE(player.IsPlaying(0));
}

TEST_F(SoundEffectPlayerTest, CopiesOverlapAtMostOncePerMinimumInterval)
{
    PutLevelWave("a.wav", 200);
    PutDefinition("def.qse", "$SEF=\"a.wav\"\r\n#SEM=0,3\r\n");
    QSoundEffectPlayer player;
    player.Load(Engine("def.qse"));
    player.Play(0);
    player.Play(0);   // the same frame: dropped
    FramesOfLevel(player, 1);
    player.Play(0);   // one frame later: dropped
    FramesOfLevel(player, 2);
    player.Play(0);   // three frames after the first: a second copy
    // The two copies; the stopped preloaded buffer went in the first frame.
    EXPECT_EQ(player.GetEffect(0)->GetBufferCount(), 2u);
    EXPECT_GT(FramesOfLevel(player, 3, 2), 2000);            // both sound together
    FramesOfLevel(player, 20);
    EXPECT_EQ(player.GetEffect(0)->GetBufferCount(), 1u);   // stopped copies go but one
}

TEST_F(SoundEffectPlayerTest, AGroupMemberStopsTheOthersUnlessPlayedLooping)
{
    PutLevelWave("a.wav", 1000);
    PutDefinition("def.qse", "$SEF=\"a.wav\",\"a.wav\",\"a.wav\"\r\n#SEG=0,3,1,3\r\n");
    QSoundEffectPlayer player;
    player.Load(Engine("def.qse"));
    player.Play(0);
    player.Play(2);
    player.Play(1);
    EXPECT_FALSE(player.IsPlaying(0));
    EXPECT_TRUE(player.IsPlaying(1));
    EXPECT_TRUE(player.IsPlaying(2));
    player.UpdateAll();   // a copy of an effect starts at most once a frame
    player.PlayLoop(0);
    EXPECT_TRUE(player.IsPlaying(0));
    EXPECT_TRUE(player.IsPlaying(1));
    player.StopAll();
    EXPECT_FALSE(player.IsPlaying(1));

    for (int n : {-1, 3, 99}) {
        player.Play(n);
        player.PlayLoop(n);
        player.FadeOut(n, 10);
        player.Stop(n);
        EXPECT_FALSE(player.IsPlaying(n));
    }
}

TEST_F(SoundEffectPlayerTest, AFadeEndsInAStopAndAPlayDuringItStartsAtFullVolume)
{
    PutLevelWave("short.wav", 60);
    PutLevelWave("long.wav", 3000);
    PutDefinition("def.qse", "$SEF=\"short.wav\",\"long.wav\"\r\n#SET=1,400\r\n");
    QSoundEffectPlayer player;
    player.Load(Engine("def.qse"));

    // Multi-buffer: the faded copy has played out when a new request comes; the copy and its
    // fader go together, and the new copy plays at full volume.
    player.Play(0);
    FramesOfLevel(player, 1);
    player.FadeOut(0, 1000);
    FramesOfLevel(player, 3);
    player.Play(0);
    EXPECT_GT(FramesOfLevel(player, 2), 1500);
    FramesOfLevel(player, 60);   // past the fade's end
    EXPECT_FALSE(player.IsPlaying(0));

    // The effect's own fade time, then a stop; a looping effect no longer counts as playing.
    player.PlayLoop(1);
    EXPECT_TRUE(player.GetEffect(1)->CountsAsPlaying());
    player.FadeOut(1, -1);
    EXPECT_FALSE(player.GetEffect(1)->CountsAsPlaying());
    FramesOfLevel(player, 20);
    EXPECT_TRUE(player.IsPlaying(1));
    FramesOfLevel(player, 2);
    EXPECT_FALSE(player.IsPlaying(1));
    player.Play(1);
    EXPECT_GT(FramesOfLevel(player, 1), 800);   // full volume again
}

TEST_F(SoundEffectPlayerTest, ARestoreReloadsTheDefinitionAndLoopsWhatLooped)
{
    PutLevelWave("a.wav", 300);
    PutDefinition("def.qse", "$SEF=\"a.wav\",\"a.wav\",\"a.wav\",\"a.wav\"\r\n");
    QSerialize archive;
    {
        QSoundEffectPlayer saved;
        saved.Load(Engine("def.qse"));
        saved.GetEffect(3)->m_FadeTime = 700;
        saved.PlayLoop(3);
        saved.Play(1);
        SaveInto(saved, archive);
    }
    QSoundEffectPlayer player;
    player.m_Enabled = false;   // the saved definition is read all the same
    player.LoadState(archive);
    EXPECT_TRUE(player.m_Enabled);
    ASSERT_EQ(player.GetEffectCount(), 4);
    EXPECT_TRUE(player.IsPlaying(3));
    EXPECT_FALSE(player.IsPlaying(1));
    EXPECT_EQ(player.GetEffect(3)->m_FadeTime, 700);
    FramesOfLevel(player, 30);
    EXPECT_TRUE(player.IsPlaying(3));

    // With no definition saved, the live effects stay (stopped).
    {
        QSoundEffectPlayer bare;
        SaveInto(bare, archive);
    }
    player.LoadState(archive);
    EXPECT_EQ(player.GetEffectCount(), 4);
    EXPECT_FALSE(player.IsPlaying(3));
}

TEST_F(SoundEffectPlayerTest, ManyPlayersShareTheOneDevice)
{
    std::vector<std::unique_ptr<QSoundEffectPlayer>> players(500);
    for (auto& p : players)
        p = std::make_unique<QSoundEffectPlayer>();
    EXPECT_EQ(GetDirectSound(), nullptr);   // players without effects hold nothing
    PutLevelWave("a.wav", 100);
    players[0]->Load(Engine("a.wav"));
    players[1]->Load(Engine("a.wav"));
    ASSERT_NE(GetDirectSound(), nullptr);
    players[0]->Play(0);
    players[1]->Play(0);
    EXPECT_GT(FramesOfLevel(*players[0], 1, 2), 800);   // both in the one mix
}

}  // namespace
