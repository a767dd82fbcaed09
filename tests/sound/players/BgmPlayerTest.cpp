// The music player: what Prepare makes of a name (CD tracks and their "Track/" files, loop
// files, MIDI, streams), ".sli" loop ranges, fades on game frames, the waits, and the saved
// group.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "foundation/paths/FilePaths.h"
#include "foundation/log/ErrorLog.h"
#include "sound/players/BgmPlayer.h"
#include "sound/players/LoopFile.h"
#include "support/FakeCdDisc.h"
#include "support/OggVorbisMaker.h"
#include "support/PlayerTestBase.h"
#include "support/ToneMeter.h"

namespace {

class BgmPlayerTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // Track files live in a Track folder under the test directory; mkdir fails if the folder
        // already exists, and that stops the test.
        ASSERT_EQ(::mkdir((m_Dir + "/Track").c_str(), 0755), 0);
    }
    // Gives the path Prepare resolves a name to, to compare with the prepared channel's file.
    std::string Full(const std::string& name) { return MakeFullPath(name); }
};

TEST_F(BgmPlayerTest, PrepareChoosesTheKindByNameAndTheTrackFilesStandInForTheCD)
{
    const std::string wave = SineWave(440, 100);
    const std::string ogg = MakeOggVorbis(1, 44100, 4410);
    const std::string loop = "LoopStart=10\r\nLoopLength=100\r\n";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        bool cdUse;
        std::string name;
        bool result;
        int mode;
        std::string channelFile;   // the prepared stream's file, for mode 1
        std::string log;           // the last log line, when one is expected
    };
    // A colon and a number name a CD track, whose file is the number padded to three digits in
    // Track, so :3 and :003 both give Track\003. An Ogg with its .sli loop file is taken over the
    // WAVE, and with CD use on but no drive set the file still plays. Four digits are refused and
    // logged. A .MID name picks MIDI (mode 2) even though Prepare fails with no such file; mode 1
    // is a stream, and -1 means nothing was prepared.
    const Case cases[] = {
        {"CD off, only the WAVE", {{"Track/003.wav", wave}}, false, ":3", true, 1, "Track\\003.wav", ""},
        {"the Ogg loop file wins", {{"Track/003.wav", wave}, {"Track/003.ogg", ogg}, {"Track/003.ogg.sli", loop}}, false,
         ":003", true, 1, "Track\\003.ogg", ""},
        {"CD on but no drive: the file still", {{"Track/012.wav", wave}}, true, ":12", true, 1, "Track\\012.wav", ""},
        {"no track file", {}, false, ":5", false, -1, "", ""},
        {"a track number of four digits", {}, false, ":1234", false, -1, "", "トラック番号の指定に誤りがある"},
        {"MIDI by a capital extension", {}, false, "x.MID", false, 2, "", ""},
        {"a loop file of an MP3", {}, false, "x.mp3.sli", false, -1, "", ""},
        // The sound formats music is named in, by their suffixes (what the file holds decides how
        // it is read: a WAVE here).
        {"FLAC", {{"m.flac", wave}}, false, "m.flac", true, 1, "m.flac", ""},
        {"AAC", {{"m.aac", wave}}, false, "m.aac", true, 1, "m.aac", ""},
        {"AIFF", {{"m.aif", wave}}, false, "m.aif", true, 1, "m.aif", ""},
        {"AIFF, long suffix", {{"m.AIFF", wave}}, false, "m.AIFF", true, 1, "m.AIFF", ""},
        {"Sun audio", {{"m.au", wave}}, false, "m.au", true, 1, "m.au", ""},
        {"a sound format music is not named in", {{"m.wv", wave}}, false, "m.wv", false, -1, "", ""},
        {"an unknown kind", {}, false, "x.txt", false, -1, "", ""},
        {"an empty name", {}, false, "", false, -1, "", ""},
    };
    for (const Case& c : cases) {
        for (const auto& [name, bytes] : c.files)
            Put(name, bytes);
        m_Settings.CDUse = c.cdUse;
        QBgmPlayer player;
        // Writes a marker so that the last message can only come from this case's Prepare.
        g_ErrorLog.Write("-");
        EXPECT_EQ(player.Prepare(c.name), c.result) << c.what;
        EXPECT_EQ(player.GetPreparedMode(), c.mode) << c.what;
        if (c.mode == 1) {
            EXPECT_EQ(player.GetPreparedChannel().GetFileName(), Full(c.channelFile)) << c.what;
        }
        if (!c.log.empty()) {
            EXPECT_EQ(g_ErrorLog.GetLastMessage(), c.log) << c.what;
        }
        // Removed after each case so that a later case does not find this case's files.
        for (const auto& [name, bytes] : c.files)
            ::unlink((m_Dir + "/" + name).c_str());
    }
}

TEST_F(BgmPlayerTest, ATracksLoopFileGivesItsLoopRange)
{
    // Half a second of silence, then a second of 440 Hz; the loop file keeps the silence.
    std::string data(22050 * 2, '\0');
    // The silence is 22050 sixteen-bit mono samples, half a second at 44100 Hz; the tone follows
    // at amplitude 16000.
    for (int i = 0; i < 44100; ++i) {
        const auto sample = static_cast<std::int16_t>(std::lround(16000 * std::sin(2 * M_PI * 440.0 * i / 44100)));
        data.append(reinterpret_cast<const char*>(&sample), 2);
    }
    // The Ogg has 66150 samples, the same 1.5 s as the WAVE.
    const std::pair<const char*, std::string> files[] = {
        {"wav", WaveFile(MakePcm16Format(1, 44100), data)},
        {"ogg", MakeOggVorbis(1, 44100, 66150, 22050)},
    };
    for (const auto& [extension, bytes] : files) {
        const std::string name = std::string("Track/007.") + extension;
        Put(name, bytes);
        // The loop covers samples 0 to 11025, all within the silence, so over 1500 ms of rendering
        // the tone is never reached.
        Put(name + ".sli", "LoopStart=0\r\nLoopLength=11025\r\n");
        QBgmPlayer player;
        // :7 gives Track/007 with this extension, and its .sli file supplies the range.
        ASSERT_TRUE(player.Prepare(":7")) << extension;
        ASSERT_TRUE(player.Play(true)) << extension;
        const auto mix = RenderStepping(1500);
        EXPECT_LT(ToneLevel(mix, 440), 0.01) << extension;
        player.Stop();
        ::unlink((m_Dir + "/" + name).c_str());
        ::unlink((m_Dir + "/" + name + ".sli").c_str());
    }
}

TEST_F(BgmPlayerTest, ATrackPlaysAsALoopingStreamAndAnUnknownKindChangesNothing)
{
    Put("Track/003.wav", SineWave(440, 300));
    QBgmPlayer player;
    ASSERT_TRUE(player.Prepare(":3"));
    // Prepare of a kind it does not know fails and leaves :3 prepared.
    EXPECT_FALSE(player.Prepare("x.txt"));
    EXPECT_EQ(player.GetFileNameReady(), ":3");
    ASSERT_TRUE(player.Play(true));
    EXPECT_EQ(player.GetCurrentMode(), QBgmPlayer::kModeStream);
    EXPECT_EQ(player.GetFileName(), ":3");
    // Play takes the prepared name as the current one and clears the ready one.
    EXPECT_EQ(player.GetFileNameReady(), "");
    EXPECT_TRUE(player.GetChannel().IsLoopPlay());
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_TRUE(player.IsPlaying());   // 800 ms of a 300 ms piece: it loops
    EXPECT_GT(ToneLevel(Render(100), 440), 0.3);
}

TEST_F(BgmPlayerTest, WithADriveAndCDUseOnTheTrackPlaysFromTheDisc)
{
    FakeCdDisc disc;
    disc.State().starts = {Msf(0, 2), Msf(3, 0), Msf(6, 0)};
    disc.State().lengths = {Msf(2, 58), Msf(3, 0), Msf(2, 0)};
    disc.State().discLength = Msf(8, 0);
    m_Settings.CDUse = true;
    m_Settings.CDDrive = "F";
    QBgmPlayer player;
    ASSERT_TRUE(player.Prepare(":2"));
    EXPECT_EQ(player.GetPreparedMode(), QBgmPlayer::kModeCD);
    // The drive named in the settings is opened once, by Prepare.
    EXPECT_EQ(disc.State().opened, std::vector<std::string>{"F"});
    ASSERT_TRUE(player.Play(true));
    // Track 2 plays from its start at 3:00 up to track 3's start at 6:00.
    EXPECT_EQ(disc.State().plays.back(), std::make_pair(Msf(3, 0), Msf(6, 0)));
    EXPECT_TRUE(player.IsPlaying());

    // Track 0 (a wrong track name) is refused by the drive.
    ASSERT_TRUE(player.Prepare(":1234"));
    EXPECT_FALSE(player.Play(false));
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "CCDDA::Playで再生トラックが最大トラック数を超えています");

    // Fading the CD fades its mixer line, and Stop gives the line back.
    ASSERT_TRUE(player.Prepare(":3"));
    ASSERT_TRUE(player.Play(false));
    player.FadeOut(1000);
    Frame(500);
    std::uint16_t left = 0, right = 0;
    GetMixerLineVolume(kMixerLineCd, left, right);
    // Half of a 1000 ms fade from 0xFFFF, with room for frame timing.
    EXPECT_NEAR(left, 0x7FFF, 0x100);
    player.Stop();
    GetMixerLineVolume(kMixerLineCd, left, right);
    // Stop puts the CD line back at full volume.
    EXPECT_EQ(left, 0xFFFF);
    EXPECT_FALSE(player.IsPlaying());

    // Another kind of music closes the drive.
    Put("a.wav", SineWave(440, 100));
    ASSERT_TRUE(player.Prepare(m_EngineDir + "a.wav"));
    player.Play(false);
    EXPECT_FALSE(player.GetCD().IsOpen());
}

TEST_F(BgmPlayerTest, ALoopFileLoopsTheStreamBetweenStartAndStartPlusLength)
{
    Put("loop.wav.sli", "LoopStart=1000\r\nLoopLength=2000\r\n");
    std::int32_t start = 0, end = 0;
    // The end is the start plus the length: 1000 + 2000 = 3000.
    ASSERT_TRUE(ReadLoopFile(m_EngineDir + "loop.wav.sli", start, end));
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(1000, 3000));

    // Each sample of this file holds its own index, so a rendered value tells which sample played.
    PutIndexWave("loop.wav", 20000);
    QBgmPlayer player;
    ASSERT_TRUE(player.Prepare(m_EngineDir + "loop.wav.sli"));
    ASSERT_TRUE(player.Play(true));
    const auto left = Left(RenderStepping(200));
    // Playback runs to sample 3000, then goes back to 1000: output 3000 plays 1000, 5999 plays
    // 2999, and 6000 plays 1000 again.
    for (std::uint32_t i = 0; i < 8000; ++i)
        ASSERT_EQ(left[i], static_cast<std::int16_t>(i < 3000 ? i : 1000 + (i - 3000) % 2000)) << i;

    // The next piece of the same channel has no loop range.
    PutIndexWave("plain.wav", 20000);
    ASSERT_TRUE(player.Prepare(m_EngineDir + "plain.wav"));
    ASSERT_TRUE(player.Play(true));
    ASSERT_TRUE(player.Prepare(m_EngineDir + "plain.wav"));
    ASSERT_TRUE(player.Play(true));   // back on the channel that had the range
    // With the old range, output 5000 would play 1000 + 2000 % 2000 = 1000, so a value of 5000
    // shows the range is gone.
    EXPECT_EQ(Left(RenderStepping(200))[5000], 5000);
}

TEST_F(BgmPlayerTest, LoopFilesWithoutARangeGiveNone)
{
    // Both keys are needed, the length must be above 0, and the start must not be below 0.
    const std::pair<const char*, bool> files[] = {
        {"LoopStart=1000\r\nLoopLength=2000\r\n", true},
        {"LoopStart=1000\r\n", false},
        {"LoopLength=2000\r\n", false},
        {"LoopStart=1000\r\nLoopLength=0\r\n", false},
        {"LoopStart=1000\r\nLoopLength=-5\r\n", false},
        {"LoopStart=-1\r\nLoopLength=5\r\n", false},
    };
    for (const auto& [text, looped] : files) {
        Put("x.sli", text);
        std::int32_t start = -7, end = -7;
        EXPECT_EQ(ReadLoopFile(m_EngineDir + "x.sli", start, end), looped) << text;
    }
    std::int32_t start = 0, end = 0;
    // A missing loop file gives no range.
    EXPECT_FALSE(ReadLoopFile(m_EngineDir + "none.sli", start, end));
}

TEST_F(BgmPlayerTest, FadeOutOnTwentyMillisecondFramesStopsInTheUpdateAfterTheFadeEnds)
{
    PutIndexWave("long.wav", 44100);
    // A maximum volume at silence fades from silence to silence, and still ends on time.
    for (const int maxVolume : {0, -10000}) {
        m_Settings.MusicMaxVolume = maxVolume;
        QBgmPlayer player;
        ASSERT_TRUE(player.Prepare(m_EngineDir + "long.wav"));
        ASSERT_TRUE(player.Play(true));
        player.FadeOut(-1);   // m_FadeSpeed: 2000 ms
        EXPECT_TRUE(player.IsFading());
        // 100 frames of 20 ms reach exactly the 2000 ms end, and the music must still be playing
        // after each one.
        for (int ms = 20; ms <= 2000; ms += 20) {
            Frame();
            player.Update();
            ASSERT_TRUE(player.IsPlaying()) << maxVolume << " " << ms;
        }
        EXPECT_EQ(player.GetChannel().GetVolume(), -10000) << maxVolume;   // at the end, but not beyond it
        EXPECT_TRUE(player.IsFading()) << maxVolume;
        // The frame after the end stops the music and puts the channel back at the maximum volume
        // for the next piece.
        Frame();
        player.Update();
        EXPECT_FALSE(player.IsPlaying()) << maxVolume;
        EXPECT_FALSE(player.IsFading()) << maxVolume;
        EXPECT_EQ(player.GetChannel().GetVolume(), maxVolume);   // the maximum volume again
    }
}

TEST_F(BgmPlayerTest, StreamsStartAtTheMaximumMusicVolume)
{
    m_Settings.MusicMaxVolume = -2000;
    PutIndexWave("one.wav", 44100);
    QBgmPlayer player;
    ASSERT_TRUE(player.Prepare(m_EngineDir + "one.wav"));
    ASSERT_TRUE(player.Play(false));
    EXPECT_EQ(player.GetChannel().GetVolume(), -2000);
    // Sample 400 of the index wave comes out near 40, a tenth, as -2000 in hundredths of a decibel
    // (-20 dB) gives.
    EXPECT_NEAR(Left(RenderStepping(20))[400], 40.0, 1.0);
}

TEST_F(BgmPlayerTest, WaitsEndWithThePieceOrAfterTheTimeSinceTheLastPlay)
{
    PutIndexWave("short.wav", 22050);   // 500 ms
    QBgmPlayer player;
    player.WaitForEnd(500);   // nothing plays: 500 ms after the last Play
    EXPECT_TRUE(player.IsWaiting());
    // 480 ms is short of the 500 ms; after 520 ms the wait is past it.
    Frame(480);
    player.Update();
    EXPECT_TRUE(player.IsWaiting());
    Frame(40);
    player.Update();
    EXPECT_FALSE(player.IsWaiting());

    ASSERT_TRUE(player.Prepare(m_EngineDir + "short.wav"));
    ASSERT_TRUE(player.Play(false));
    // A time of 0 waits for the piece itself: it is still waiting at 200 ms, and by 600 ms the
    // wait is done and the music has stopped.
    player.WaitForEnd(0);
    for (int i = 0; i < 10; ++i) {
        Frame();
        player.Update();
    }
    EXPECT_TRUE(player.IsWaiting());
    for (int i = 0; i < 20; ++i) {
        Frame();
        player.Update();
    }
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(player.IsWaiting());
}

TEST_F(BgmPlayerTest, ARestoreStartsLoopingMusicAgainAndOnlyPreparesTheRest)
{
    PutIndexWave("a.wav", 44100);
    PutIndexWave("b.wav", 44100);
    const std::string a = m_EngineDir + "a.wav", b = m_EngineDir + "b.wav";
    QSerialize archive;
    QBgmPlayer player;

    struct Case {
        const char* what;
        std::function<void(QBgmPlayer&)> arrange;
        bool playing;
        std::string current, ready;
    };
    // A looping piece is started again with its ready piece kept. A piece played once, or one that
    // was fading, is only prepared again, as both the current and the ready piece.
    const Case cases[] = {
        {"looping", [&](QBgmPlayer& p) { p.Prepare(a); p.Play(true); p.Prepare(b); }, true, a, b},
        // Not restarted: prepared again, and still the current piece by name.
        {"played once", [&](QBgmPlayer& p) { p.Prepare(a); p.Play(false); }, false, a, a},
        {"fading", [&](QBgmPlayer& p) { p.Prepare(a); p.Play(true); p.FadeOut(1000); }, false, a, a},
        {"nothing", [&](QBgmPlayer& p) { p.Stop(); }, false, "", ""},
    };
    for (const Case& c : cases) {
        // A fresh player is set up and saved for each case, then loaded into the one live player.
        QBgmPlayer saved;
        c.arrange(saved);
        SaveInto(saved, archive);
        // The live player has other music, which the restore replaces entirely.
        player.Prepare(b);
        player.Play(true);
        // Set so that the check below shows LoadState putting 2000 back rather than keeping the
        // live value.
        player.m_FadeSpeed = 5;
        player.LoadState(archive);
        EXPECT_EQ(player.IsPlaying(), c.playing) << c.what;
        EXPECT_EQ(player.GetFileName(), c.current) << c.what;
        EXPECT_EQ(player.GetFileNameReady(), c.ready) << c.what;
        EXPECT_EQ(player.m_FadeSpeed, 2000) << c.what;
        if (c.playing) {
            EXPECT_TRUE(player.GetChannel().IsLoopPlay()) << c.what;
        }
    }

    // A disabled player is saved disabled and restores nothing.
    QBgmPlayer disabled;
    disabled.m_Enabled = false;
    // Prepare and Play report success on a disabled player even though nothing plays.
    EXPECT_TRUE(disabled.Prepare(a));
    EXPECT_TRUE(disabled.Play(true));
    EXPECT_FALSE(disabled.IsPlaying());
    SaveInto(disabled, archive);
    // The live player takes on the disabled state from the archive.
    player.LoadState(archive);
    EXPECT_FALSE(player.m_Enabled);
    EXPECT_FALSE(player.IsPlaying());
}

}  // namespace
