// The cancel key (or a right click) pressed while a movie's open waits on a disk that hangs: the
// game's end watch pumps the window meanwhile, and a skippable movie takes the input from there,
// gives its open up (no error: the file is not at fault) and the script goes on to its next line;
// a movie that may not be skipped waits for its disk and plays.
#include "core/program/HangingDisk.h"
#include "core/program/InProcessGame.h"
#include "foundation/app/AppObject.h"
#include "foundation/log/ErrorLog.h"
#include "platform/clock/FakeClock.h"
#include "support/TestClips.h"
#include "platform/runtime/WatchedWork.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <unistd.h>

namespace {

// The cancel inputs, pressed in the game's window.
void PressSpace(WindowHandle window) { PushKeyEvent(window, kKeySpace, true); }
void ClickRight(WindowHandle window) { PushMouseButton(window, 100, 100 + window->GetTopBand(), false, true); }

TEST(MovieOpenSkipTest, TheCancelInputSkipsASkippableMovieWhileItsOpenWaits)
{
    const struct {
        const char* name;
        const char* line;
        void (*press)(WindowHandle);
        bool skipped;
    } cases[] = {
        {"Space", "@MVP \"Slow\\Clip.mpg\", 0, 1", PressSpace, true},
        {"right click", "@MVP \"Slow\\Clip.mpg\", 0, 1", ClickRight, true},
        {"Space, not skippable", "@MVP \"Slow\\Clip.mpg\", 0, 0", PressSpace, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTempFolder folder;
        CInProcessGame game(folder, "Slow", std::string(c.line) + "\r\n@FWN \"went\", 1\r\n@CED\r\n");
        ASSERT_TRUE(WriteGreyClip(folder.Host("Slow/Clip.mpg"), 25));
        FakeClock clock;
        ScopedClock useClock(clock);
        // The first read presses the cancel input in the game's window.
        CHangingDisk disk(
            clock,
            [&c] {
                if (CAppObject* app = CAppObject::GetMainApp())
                    c.press(app->GetWindow().GetHandle());
            },
            2000);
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
