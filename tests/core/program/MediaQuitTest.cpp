// A quit while a movie or a sound is being opened from a disk that hangs: the read does not
// return until the quit reaches it, the open is given up while the window keeps answering (the
// game's thread looks for the play's end as it waits), and the loop ends at the next turn with
// the player's files written, in every way a quit is asked.
#include "core/program/InProcessGame.h"
#include "foundation/app/AppObject.h"
#include "foundation/log/ErrorLog.h"
#include "platform/clock/FakeClock.h"
#include "platform/codec/MediaInput.h"
#include "platform/dialog/MessageBox.h"
#include "platform/movie/MovieEncoder.h"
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

// The first read of a media file's bytes asks the play to end, notes the pump turn it came
// after, and hangs (the clock going on meanwhile) until its thread is told to stop, ten seconds
// at most.
class CHangingDisk {
public:
    CHangingDisk(FakeClock& clock, CQuitter::Way way, const int& turns)
    {
        SetMediaReadHook([this, &clock, way, &turns](std::size_t) {
            if (++m_Reads == 1) {
                m_AskedAfterTurn = turns;
                m_OnGameThread = std::this_thread::get_id() == m_GameThread;
                AskFromAnotherThread(way);
                for (int i = 0; i < 10000 && !m_OnGameThread && !IsThreadEndAsked(); ++i) {
                    clock.Advance(10);
                    ::usleep(1000);
                }
                m_Released = IsThreadEndAsked();
            }
            return true;
        });
    }
    ~CHangingDisk() { SetMediaReadHook({}); }
    CHangingDisk(const CHangingDisk&) = delete;
    CHangingDisk& operator=(const CHangingDisk&) = delete;
    std::atomic<int> m_Reads {0};
    std::atomic<int> m_AskedAfterTurn {-1};
    std::atomic<bool> m_OnGameThread {false};
    std::atomic<bool> m_Released {false};

private:
    const std::thread::id m_GameThread = std::this_thread::get_id();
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
            // Four seconds of a tone.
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
            CHangingDisk disk(clock, way.way, turns.m_Turns);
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
