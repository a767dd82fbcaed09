// The cancel key pressed while a movie's open waits on a disk that hangs: the game's end watch
// pumps the window meanwhile, and a skippable movie takes the key from there, gives its open up
// (no error: the file is not at fault) and the script goes on to its next line; a movie that may
// not be skipped waits for its disk and plays.
#include "core/program/InProcessGame.h"
#include "foundation/app/AppObject.h"
#include "foundation/log/ErrorLog.h"
#include "platform/clock/FakeClock.h"
#include "platform/codec/MediaInput.h"
#include "platform/movie/MovieEncoder.h"
#include "platform/runtime/ThreadEndCheck.h"
#include "platform/runtime/WatchedWork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

// The first read of a media file's bytes presses the cancel key in the game's window and hangs
// (the engine clock going on meanwhile, so that the end watch looks) until its thread is told
// to stop, two seconds at most.
class CHangingDiskAndAKey {
public:
    explicit CHangingDiskAndAKey(FakeClock& clock)
    {
        SetMediaReadHook([this, &clock](std::size_t) {
            if (++m_Reads == 1) {
                CAppObject* app = CAppObject::GetMainApp();
                PushKeyEvent(app ? app->GetWindow().GetHandle() : nullptr, kKeySpace, true);
                for (int i = 0; i < 2000 && !IsThreadEndAsked(); ++i) {
                    clock.Advance(10);
                    ::usleep(1000);
                }
                m_Released = IsThreadEndAsked();
            }
            return true;
        });
    }
    ~CHangingDiskAndAKey() { SetMediaReadHook({}); }
    CHangingDiskAndAKey(const CHangingDiskAndAKey&) = delete;
    CHangingDiskAndAKey& operator=(const CHangingDiskAndAKey&) = delete;
    std::atomic<int> m_Reads {0};
    std::atomic<bool> m_Released {false};
};

TEST(MovieOpenSkipTest, TheCancelKeySkipsASkippableMovieWhileItsOpenWaits)
{
    const struct {
        const char* line;
        bool skipped;
    } cases[] = {
        {"@MVP \"Slow\\Clip.mpg\", 0, 1", true},
        {"@MVP \"Slow\\Clip.mpg\", 0, 0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CTempFolder folder;
        CInProcessGame game(folder, "Slow", std::string(c.line) + "\r\n@FWN \"went\", 1\r\n@CED\r\n");
        MovieClipShape shape;
        shape.frames = 25;
        shape.toneHz = 440;
        ASSERT_TRUE(WriteMovieClip(folder.Host("Slow/Clip.mpg"), shape, [](int, std::uint32_t* pixels) {
            std::fill(pixels, pixels + 160 * 120, 0xFF808080u);
        }));
        FakeClock clock;
        ScopedClock useClock(clock);
        CHangingDiskAndAKey disk(clock);
        // The engine log is written to ErrorLog.txt in the working folder meanwhile.
        g_ErrorLog.SetMode(1);
        RunPlayer();
        g_ErrorLog.SetMode(0);
        for (int i = 0; i < 1000 && CountLeftWork() > 0; ++i)
            ::usleep(10000);
        EXPECT_GE(disk.m_Reads, 1);
        EXPECT_EQ(disk.m_Released, c.skipped) << "the open was given up";
        EXPECT_EQ(folder.Read("ErrorLog.txt").find("QMovieDS::Open"), std::string::npos) << "a skipped movie is no failure";
        EXPECT_NE(folder.Read("Slow.INI").find("Game.went=1\r\n"), std::string::npos) << "the script went on";
    }
}

}  // namespace
