// A quit while a movie or a sound is being opened from a slow disk: the open stops at the next
// look for the play's end, as a long draw does, the script goes on to its next line, and the
// loop ends at the next turn with the player's files written, in every way a quit is asked.
#include "core/program/InProcessGame.h"
#include "foundation/log/ErrorLog.h"
#include "platform/clock/FakeClock.h"
#include "platform/codec/MediaInput.h"
#include "platform/dialog/MessageBox.h"
#include "platform/movie/MovieEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

// Each read of a media file's bytes takes a tenth of a second of the clock; the first asks the
// play to end, and notes the pump turn it came after.
class CSlowDisk {
public:
    CSlowDisk(FakeClock& clock, CQuitter::Way way, const int& turns)
    {
        SetMediaReadHook([this, &clock, way, &turns] {
            clock.Advance(100);
            if (++m_Reads == 1) {
                m_AskedAfterTurn = turns;
                CQuitter::Ask(way);
            }
            return true;
        });
    }
    ~CSlowDisk() { SetMediaReadHook({}); }
    CSlowDisk(const CSlowDisk&) = delete;
    CSlowDisk& operator=(const CSlowDisk&) = delete;
    int m_Reads = 0;
    int m_AskedAfterTurn = -1;
};

// Counts the pump turns.
class CTurns : public CIdleHandler {
public:
    void OnIdle() override { ++m_Turns; }
    int m_Turns = 0;
};

TEST(MediaQuitTest, AQuitWhileAMovieOrASoundOpensStopsTheOpenAndEndsThePlay)
{
    // The music player takes WAVE, Ogg and MP3 names; what the name holds is the file's own
    // business (an MPEG clip with a tone here). A movie's next line would run once the movie has
    // ended, in the next frame; the music's in the same frame, whose script stops at the end.
    const struct {
        const char* what;
        const char* line;
        const char* logged;  // what an unplayable file logs
        bool nextLineRuns;
    } opens[] = {
        {"movie", "@MVP \"Slow\\Clip.mpg\", 0, 1", "QMovieDS::Open メディアファイルが開けない", false},
        {"sound", "@SMD \"Slow\\Clip.wav\"", "CPCMReaderFactory::CreateReader Openできない", false},
    };
    MessageBoxResponder old = SetMessageBoxResponder([](const CMessageBoxRequest&) { return kAnswerYes; });
    for (const auto& open : opens) {
        for (const auto& way : kWindowQuitWays) {
            SCOPED_TRACE(std::string(open.what) + ", " + way.name);
            CTempFolder folder;
            CInProcessGame game(folder, "Slow", std::string(open.line) + "\r\n@FWN \"went\", 1\r\n@CWT 60000\r\n@CED\r\n");
            // Four seconds of a tone: about 40 reads, four seconds of this disk.
            MovieClipShape shape;
            shape.frames = 100;
            shape.toneHz = 440;
            ASSERT_TRUE(WriteMovieClip(folder.Host("Slow/Clip.mpg"), shape, [](int, std::uint32_t* pixels) {
                std::fill(pixels, pixels + 160 * 120, 0xFF808080u);
            }));
            std::filesystem::copy_file(folder.Host("Slow/Clip.mpg"), folder.Host("Slow/Clip.wav"));
            FakeClock clock;
            ScopedClock useClock(clock);
            CTurns turns;
            CSlowDisk disk(clock, way.way, turns.m_Turns);
            turns.Start();
            RunPlayer();
            turns.Stop();
            // Asked at the first read, a tenth of a second into the frame: the next look stops
            // the open before its second read, and the file is one that does not play.
            EXPECT_EQ(disk.m_Reads, 1);
            EXPECT_NE(g_ErrorLog.GetLastMessage().find(open.logged), std::string::npos) << g_ErrorLog.GetLastMessage();
            // The loop ended at the turn after that frame, with the player's files written.
            EXPECT_EQ(turns.m_Turns, disk.m_AskedAfterTurn + 1);
            const std::string settings = folder.Read("Slow.INI");
            EXPECT_NE(settings.find("System.ScreenMode=0\r\n"), std::string::npos) << settings;
            EXPECT_EQ(settings.find("Game.went=1\r\n") != std::string::npos, open.nextLineRuns) << settings;
            EXPECT_TRUE(std::filesystem::exists(folder.Host("Slow.IPL")));
        }
    }
    SetMessageBoxResponder(old);
}

}  // namespace
