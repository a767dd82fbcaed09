// A quit while a movie or a sound is being opened from a disk that hangs: the read does not
// return until the quit reaches it, the open is given up while the window keeps answering (the
// game's thread looks for the play's end as it waits), and the loop ends at the next turn with
// the player's files written, in every way a quit is asked.
#include "core/program/HangingDisk.h"
#include "core/program/InProcessGame.h"
#include "foundation/app/AppObject.h"
#include "foundation/log/ErrorLog.h"
#include "platform/clock/FakeClock.h"
#include "platform/codec/MediaInput.h"
#include "platform/dialog/MessageBox.h"
#include "support/TestClips.h"
#include "platform/runtime/ThreadEndCheck.h"
#include "platform/runtime/WatchedWork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

// Asks the play to end in the way, from a thread that is not the game's (the window is found
// through the main application, which any thread may ask).
void AskFromAnotherThread(CQuitter::Way way)
{
    CAppObject* app = CAppObject::GetMainApp();
    const WindowHandle window = app ? app->GetWindow().GetHandle() : nullptr;
    switch (way) {
    case CQuitter::Way::CloseBox: PostWindowMessage(window, kMessageClose, 0, 0); break;
    case CQuitter::Way::Signal: PostWindowMessage(window, kMessageQuitRequest, 0, 0); break;
    case CQuitter::Way::Escape: PushKeyEvent(window, kKeyEscape, true); break;
    case CQuitter::Way::MinimisedClose:
        PostWindowMessage(window, kMessageSize, kSizeMinimized, 0);
        PostWindowMessage(window, kMessageClose, 0, 0);
        break;
    case CQuitter::Way::MenuQuit: PostWindowMessage(window, kMessageCommand, 50015, 0); break;
    }
}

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
            // Four seconds of a tone.
            ASSERT_TRUE(WriteGreyClip(folder.Host("Slow/Clip.mpg"), 100));
            std::filesystem::copy_file(folder.Host("Slow/Clip.mpg"), folder.Host("Slow/Clip.wav"));
            FakeClock clock;
            ScopedClock useClock(clock);
            CTurns turns;
            // The first read asks the play to end, noting the pump turn it came after.
            std::atomic<int> askedAfterTurn {-1};
            CHangingDisk disk(
                clock,
                [&] {
                    askedAfterTurn = turns.m_Turns;
                    AskFromAnotherThread(way.way);
                },
                10000);
            turns.Start();
            RunPlayer();
            turns.Stop();
            for (int i = 0; i < 1000 && CountLeftWork() > 0; ++i)
                ::usleep(10000);
            // The read held on a thread of its own, told to stop by the quit; nothing read after
            // it, and the file is one that does not play.
            EXPECT_FALSE(disk.m_OnGameThread);
            EXPECT_TRUE(disk.m_Released);
            EXPECT_EQ(disk.m_Reads, 1);
            EXPECT_NE(g_ErrorLog.GetLastMessage().find(open.logged), std::string::npos) << g_ErrorLog.GetLastMessage();
            // The loop ended at the turn after that frame, with the player's files written.
            EXPECT_EQ(turns.m_Turns, askedAfterTurn + 1);
            const std::string settings = folder.Read("Slow.INI");
            EXPECT_NE(settings.find("System.ScreenMode=0\r\n"), std::string::npos) << settings;
            EXPECT_EQ(settings.find("Game.went=1\r\n") != std::string::npos, open.nextLineRuns) << settings;
            EXPECT_TRUE(std::filesystem::exists(folder.Host("Slow.IPL")));
        }
    }
    SetMessageBoxResponder(old);
}

}  // namespace
