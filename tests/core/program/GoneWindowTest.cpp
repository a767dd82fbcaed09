// The player on a real X server (Xvfb) whose window another program destroys, without a window
// manager and under openbox (which then loses the frame it put the window in): the play ends as
// a confirmed close would, with the quit box open and minimised too. No box shows (none could),
// the user files are written, one line on the terminal says why, and the status is 0. Skipped
// only when the X server cannot start.
#include "core/program/PlayerProcess.h"
#include "core/program/XvfbSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string kGoneLine = reinterpret_cast<const char*>(
    u8"警告: ゲームのウィンドウがほかのプログラムに閉じられたので、ゲームを終了します.\n");

enum class QBefore { Nothing, QuitBox, Minimise };

TEST(GoneWindow, AWindowAnotherProgramDestroysEndsThePlayAsAConfirmedClose)
{
    const struct {
        const char* what;
        bool windowManager;
        QBefore before;
    } cases[] = {
        {"no window manager: the window destroyed", false, QBefore::Nothing},
        {"openbox: the frame destroyed", true, QBefore::Nothing},
        {"openbox: the frame destroyed while the quit box asks", true, QBefore::QuitBox},
        {"openbox: the frame of the minimised window destroyed", true, QBefore::Minimise},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CXvfbSession x;
        std::string reason;
        if (!x.Start(reason)) {
            GTEST_SKIP() << "no X server: " << reason;
        }
        if (c.windowManager) {
            ASSERT_TRUE(x.StartWindowManager(reason)) << reason << " (scripts/setup.sh installs openbox)";
        }

        // A game that waits ten minutes; the player has played it before in no folder.
        CTempFolder folder;
        const pid_t player = StartWaitingGame(folder, "Gone", x.Name());
        ASSERT_GT(player, 0);
        unsigned long window = 0;
        // Shown, and the window manager's frame around it.
        ASSERT_TRUE(CXvfbSession::WaitFor([&] {
            window = x.FindWindow("Gone");
            return window != 0 && (!c.windowManager || x.FrameOf(window) != window);
        }, 60)) << folder.Read("output.txt");
        int left = 0, top = 0, width = 0, height = 0;
        ASSERT_TRUE(x.Geometry(window, left, top, width, height));

        if (c.before == QBefore::QuitBox) {
            // The box stands in the middle of the window, over the black picture.
            x.RequestClose(window);
            ASSERT_TRUE(CXvfbSession::WaitFor([&] {
                return x.Lit(left + width / 2 - 60, top + height / 2 - 20, 120, 40) > 0.5;
            }, 30)) << "no quit box\n" << folder.Read("output.txt");
        } else if (c.before == QBefore::Minimise) {
            ASSERT_TRUE(x.MinimizeUntilItStays(window, 20)) << "the window manager did not minimise the window";
        }
        x.DestroyWindow(x.FrameOf(window));

        const int status = WaitExit(player, 60);
        const std::string output = folder.Read("output.txt");
        EXPECT_EQ(status, 0) << output;
        EXPECT_EQ(output, kGoneLine);
        // The settings of the play, written at its end as after any confirmed close.
        EXPECT_NE(folder.Read("Gone.INI").find("System.ScreenMode=0\r\n"), std::string::npos);
        EXPECT_TRUE(std::filesystem::exists(folder.Host("Gone.IPL")));
        x.Stop();
    }
}

} // namespace
