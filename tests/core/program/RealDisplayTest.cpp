// The player on a real X server (Xvfb), without and with a window manager (openbox), driven as a
// user would: the full-screen menu band follows the pointer, the maximise box switches to full
// screen and the menu back, the close box asks in a box drawn over the game, the debug window
// opens in front of the game and leaves it the keyboard (one opened before the game window goes
// beside it), and a window minimised as soon as it shows stands still. The sanitized
// player ends cleanly there too (leak reports inside system libraries are suppressed). Skipped
// only when the X server cannot start.
#include "core/program/PlayerProcess.h"
#include "core/program/XvfbSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

constexpr int kBandHeight = 20; // the menu band: ImGui's bar with its 14-pixel font

class RealDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string reason;
        if (!m_X.Start(reason))
            GTEST_SKIP() << "no X server: " << reason;
    }

    void TearDown() override
    {
        if (m_Player > 0) {
            kill(m_Player, SIGKILL);
            WaitExit(m_Player, 10);
        }
    }

    void StartWindowManager()
    {
        std::string reason;
        ASSERT_TRUE(m_X.StartWindowManager(reason)) << reason << " (scripts/setup.sh installs openbox)";
    }

    // A game "Band" that waits ten minutes (or waitMs), then ends; fullScreen: the player chose
    // full screen before; more: further lines of its Game.qls.
    void StartGame(bool fullScreen, const std::string& more = {}, int waitMs = 600000)
    {
        if (fullScreen)
            m_Folder.Write("Band.INI", "System.ScreenMode=1\r\n");
        m_Player = StartWaitingGame(m_Folder, "Band", m_X.Name(), more, waitMs);
        ASSERT_GT(m_Player, 0);
        ASSERT_TRUE(CXvfbSession::WaitFor([&] { return Window() != 0; }, 60)) << Output();
    }

    // The game's window as it is shown now (making a renderer may make the X window anew).
    unsigned long Window() { return m_X.FindWindow("Band"); }
    unsigned long DebugWindow()
    {
        return m_X.FindWindow(reinterpret_cast<const char*>(u8"QLSシステム デバッグ・ウィンドウ"));
    }
    // The game keeps the keyboard: the focus does not leave it within a second.
    bool GameKeepsTheFocus()
    {
        return !CXvfbSession::WaitFor([&] { return m_X.FocusedWindow() != Window(); }, 1);
    }

    std::string Output() const { return m_Folder.Read("output.txt"); }
    // True once the player has ended; the exit is left for WaitExit to collect.
    bool Ended() const
    {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(m_Player), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == m_Player;
    }

    bool Covers(int x, int y, int width, int height)
    {
        int wx = 0, wy = 0, ww = 0, wh = 0;
        return m_X.Geometry(Window(), wx, wy, ww, wh) && wx == x && wy == y && ww == width && wh == height;
    }
    bool CoversTheDisplay() { return Covers(0, 0, m_X.Width(), m_X.Height()); }
    bool IsWindowSized(int width, int height)
    {
        int x = 0, y = 0, w = 0, h = 0;
        return m_X.Geometry(Window(), x, y, w, h) && w == width && h == height;
    }

    // A menu title or item under the pointer is drawn blue. The band draws for a few frames
    // after each pointer event, which a loaded machine may spend before the menu under the
    // pointer has settled: every look moves the pointer again, a pixel to and fro within the
    // item, as a hand on the mouse does, until the highlight shows.
    void HoverUntilHighlighted(int x, int y)
    {
        std::uint32_t pixel = 0;
        int nudge = 0;
        EXPECT_TRUE(CXvfbSession::WaitFor([&] {
            m_X.MovePointer(x + nudge, y);
            nudge ^= 1;
            pixel = m_X.Screenshot()[static_cast<std::size_t>(y * m_X.Width() + x - 8)];
            return (pixel & 0xFF) > ((pixel >> 16) & 0xFF) + 40;
        }, 60)) << "no highlight under the pointer at " << x << ", " << y << " (the pixel beside it is 0x" << std::hex
                << pixel << std::dec << ": black where no menu shows)";
        m_X.MovePointer(x, y);
    }
    void ClickWhenHovered(int x, int y)
    {
        HoverUntilHighlighted(x, y);
        m_X.Click(x, y);
    }

    // The band across the top of the display (the game's own picture is black).
    bool BandShown() { return m_X.Lit(0, 2, m_X.Width(), kBandHeight - 4) > 0.5; }
    bool BandHidden() { return m_X.Lit(0, 0, m_X.Width(), kBandHeight) == 0.0; }

    // The band shows while the pointer is in it and hides when it leaves.
    void CheckTheBandFollowsThePointer()
    {
        m_X.MovePointer(500, 400);
        EXPECT_TRUE(CXvfbSession::WaitFor([&] { return BandHidden(); }, 20)) << "band without the pointer";
        m_X.MovePointer(300, 6);
        EXPECT_TRUE(CXvfbSession::WaitFor([&] { return BandShown(); }, 20)) << "no band under the pointer";
        m_X.MovePointer(500, 400);
        EXPECT_TRUE(CXvfbSession::WaitFor([&] { return BandHidden(); }, 20)) << "the band stayed";
    }

    // Asks the player to quit as a signal does; its exit code.
    int EndGame()
    {
        kill(m_Player, SIGTERM);
        const int code = WaitExit(m_Player, 60);
        m_Player = -1;
        return code;
    }

    CXvfbSession m_X;
    CTempFolder m_Folder;
    pid_t m_Player = -1;
};

TEST_F(RealDisplayTest, WithoutAWindowManagerFullScreenCoversTheDisplayAndTheBandFollowsThePointer)
{
    StartGame(true);
    ASSERT_TRUE(CXvfbSession::WaitFor([&] { return CoversTheDisplay(); }, 30)) << Output();
    CheckTheBandFollowsThePointer();
    EXPECT_EQ(EndGame(), 0) << Output();
    EXPECT_NE(m_Folder.Read("Band.INI").find("System.ScreenMode=1\r\n"), std::string::npos);
}

TEST_F(RealDisplayTest, UnderOpenboxFullScreenCoversTheDisplayAndTheBandFollowsThePointer)
{
    StartWindowManager();
    StartGame(true);
    ASSERT_TRUE(CXvfbSession::WaitFor([&] { return CoversTheDisplay(); }, 30)) << Output();
    CheckTheBandFollowsThePointer();
    EXPECT_EQ(EndGame(), 0) << Output();
}

TEST_F(RealDisplayTest, TheMaximiseBoxIsOfferedSwitchesToFullScreenAndTheMenuSwitchesBack)
{
    StartWindowManager();
    StartGame(false);
    ASSERT_TRUE(CXvfbSession::WaitFor([&] { return IsWindowSized(640, 480 + kBandHeight); }, 30)) << Output();
    ASSERT_TRUE(CXvfbSession::WaitFor([&] {
        const std::vector<std::string> actions = m_X.AllowedActions(Window());
        return std::count(actions.begin(), actions.end(), "_NET_WM_ACTION_MAXIMIZE_HORZ") == 1;
    }, 10)) << "the window manager offers no maximise box";

    m_X.RequestMaximize(Window());
    ASSERT_TRUE(CXvfbSession::WaitFor([&] { return CoversTheDisplay(); }, 30)) << Output();
    CheckTheBandFollowsThePointer();
    m_X.MovePointer(300, 6);
    ASSERT_TRUE(CXvfbSession::WaitFor([&] { return BandShown(); }, 20));

    // 画面表示(V), then ｳｨﾝﾄﾞｳ(W) below it, each clicked once it shows the pointer on it.
    ClickWhenHovered(110, 10);
    ASSERT_TRUE(CXvfbSession::WaitFor([&] { return m_X.Lit(72, 26, 60, 16) > 0.5; }, 60)) << "the menu did not open";
    ClickWhenHovered(100, 35);
    ASSERT_TRUE(CXvfbSession::WaitFor([&] { return IsWindowSized(640, 480 + kBandHeight); }, 60)) << Output();
    // The window manager may tell the new state after the new size.
    std::vector<std::string> states;
    CXvfbSession::WaitFor([&] {
        states = m_X.States(Window());
        return std::count(states.begin(), states.end(), "_NET_WM_STATE_MAXIMIZED_VERT") == 0 &&
               std::count(states.begin(), states.end(), "_NET_WM_STATE_FULLSCREEN") == 0;
    }, 30);
    EXPECT_EQ(std::count(states.begin(), states.end(), "_NET_WM_STATE_MAXIMIZED_VERT"), 0) << "left maximised";
    EXPECT_EQ(std::count(states.begin(), states.end(), "_NET_WM_STATE_FULLSCREEN"), 0);
    EXPECT_EQ(EndGame(), 0) << Output();
    EXPECT_NE(m_Folder.Read("Band.INI").find("System.ScreenMode=0\r\n"), std::string::npos);
}

TEST_F(RealDisplayTest, AWindowMinimisedAsSoonAsItShowsStandsStillUntilItComesBack)
{
    StartWindowManager();
    // Minimised before the window manager's activation of the new window reaches the game: the
    // game is held still from its window's showing until the window manager has minimised it.
    StartGame(false, {}, 2000);
    const unsigned long window = Window();
    kill(m_Player, SIGSTOP);
    const bool minimised = m_X.MinimizeUntilItStays(window, 20);
    kill(m_Player, SIGCONT);
    ASSERT_TRUE(minimised) << "the window manager did not minimise the window";
    // The game's own activation request, if it was on its way, brings the window back once.
    ASSERT_TRUE(m_X.MinimizeUntilItStays(window, 20)) << "the window did not stay minimised";
    // The script's two seconds pass twice over while the game stands still.
    EXPECT_FALSE(CXvfbSession::WaitFor([&] { return Ended(); }, 4)) << "the game ran on while minimised\n"
                                                                     << Output();
    m_X.RequestActivate(window);
    EXPECT_EQ(WaitExit(m_Player, 60), 0) << Output();
    m_Player = -1;
}

TEST_F(RealDisplayTest, InFullScreenAltShowsTheMenuItsLettersChooseAndEscClosesItWithoutEndingTheGame)
{
    StartWindowManager();
    StartGame(true);
    ASSERT_TRUE(CXvfbSession::WaitFor([&] { return CoversTheDisplay(); }, 30)) << Output();
    m_X.MovePointer(500, 400);
    ASSERT_TRUE(CXvfbSession::WaitFor([&] { return BandHidden(); }, 20)) << "band without the pointer";
    m_X.Focus(Window());
    // 画面表示(V) drops its menu under its title, band and all, with the pointer far below.
    auto menuShown = [&] { return BandShown() && m_X.Lit(72, 26, 60, 16) > 0.5; };
    ASSERT_TRUE(m_X.PressKeyWith("Alt_L", "v", menuShown, 20)) << "Alt+V showed no menu\n" << Output();
    m_X.PressKey("Escape");
    ASSERT_TRUE(CXvfbSession::WaitFor([&] { return BandHidden(); }, 20)) << "Esc left the menu";
    EXPECT_FALSE(CXvfbSession::WaitFor([&] { return Ended(); }, 1)) << "Esc ended the game with the menu open";

    // Alt+V again, then W chooses ｳｨﾝﾄﾞｳ(W): the game goes back to its window.
    ASSERT_TRUE(m_X.PressKeyWith("Alt_L", "v", menuShown, 20)) << Output();
    m_X.PressKey("w");
    ASSERT_TRUE(CXvfbSession::WaitFor([&] { return IsWindowSized(640, 480 + kBandHeight); }, 60)) << Output();

    // Alt+F, then Q chooses 終了(Q), which asks first; Y answers yes.
    m_X.Focus(Window());
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(m_X.Geometry(Window(), x, y, width, height));
    // ﾌｧｲﾙ(F) drops its menu over the black picture at the window's left.
    ASSERT_TRUE(m_X.PressKeyWith("Alt_L", "f", [&] { return m_X.Lit(x + 8, y + kBandHeight + 4, 40, 12) > 0.5; }, 20))
        << "Alt+F showed no menu\n" << Output();
    m_X.PressKey("q");
    ASSERT_TRUE(CXvfbSession::WaitFor([&] { return m_X.Lit(x + width / 2 - 60, y + height / 2 - 20, 120, 40) > 0.5; }, 20))
        << "no question for the quit chosen by keys\n" << Output();
    m_X.PressKey("y");
    EXPECT_EQ(WaitExit(m_Player, 60), 0) << Output();
    m_Player = -1;
    EXPECT_NE(m_Folder.Read("Band.INI").find("System.ScreenMode=0\r\n"), std::string::npos);
}

TEST_F(RealDisplayTest, TheCloseBoxAsksInABoxOverTheGameAndEnterKeepsPlaying)
{
    StartWindowManager();
    StartGame(false);
    ASSERT_TRUE(CXvfbSession::WaitFor([&] { return IsWindowSized(640, 480 + kBandHeight); }, 30)) << Output();
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(m_X.Geometry(Window(), x, y, width, height));
    // The box stands in the middle of the window; the picture around it stays black.
    auto boxShown = [&] { return m_X.Lit(x + width / 2 - 60, y + height / 2 - 20, 120, 40) > 0.5; };
    auto boxGone = [&] { return m_X.Lit(x + width / 2 - 60, y + height / 2 - 20, 120, 40) == 0.0; };

    // The band stands above the picture from the start and answers the pointer, though the
    // game's picture stands still (it presents no frames of its own).
    EXPECT_TRUE(CXvfbSession::WaitFor([&] { return m_X.Lit(x, y + 2, width, kBandHeight - 4) > 0.5; }, 20))
        << "no band in the window";
    HoverUntilHighlighted(x + 110, y + 10);
    m_X.MovePointer(x + 20, y + height - 20);

    m_X.RequestClose(Window());
    ASSERT_TRUE(CXvfbSession::WaitFor(boxShown, 20)) << Output();
    EXPECT_EQ(m_X.Lit(x + 4, y + kBandHeight + 4, 40, 40), 0.0) << "the picture is kept around the box";
    m_X.Focus(Window());
    m_X.PressKey("Return"); // いいえ, the default
    ASSERT_TRUE(CXvfbSession::WaitFor(boxGone, 20));
    EXPECT_EQ(waitpid(m_Player, nullptr, WNOHANG), 0) << "the game ended on No";

    m_X.RequestClose(Window());
    ASSERT_TRUE(CXvfbSession::WaitFor(boxShown, 20));
    m_X.Focus(Window());
    m_X.PressKey("y");
    EXPECT_EQ(WaitExit(m_Player, 60), 0) << Output();
    m_Player = -1;
}

TEST_F(RealDisplayTest, TheDebugWindowOpensInFrontLeavesTheGameTheKeyboardAndShiftF12BringsItForward)
{
    StartWindowManager();
    StartGame(false);
    ASSERT_TRUE(CXvfbSession::WaitFor([&] { return IsWindowSized(640, 480 + kBandHeight); }, 30)) << Output();
    ASSERT_TRUE(CXvfbSession::WaitFor([&] { return m_X.FocusedWindow() == Window(); }, 10));
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(m_X.Geometry(Window(), x, y, width, height));

    ASSERT_TRUE(m_X.PressKeyWith("Shift_L", "F12", [&] { return DebugWindow() != 0; }, 30)) << Output();
    EXPECT_TRUE(GameKeepsTheFocus()) << "the debug window took the keyboard";
    EXPECT_TRUE(m_X.IsAbove(DebugWindow(), Window()));

    // A click on the game puts it on top; Shift+F12 brings the open debug window forward again.
    m_X.Click(x + width / 2, y + height / 2);
    ASSERT_TRUE(CXvfbSession::WaitFor([&] { return m_X.IsAbove(Window(), DebugWindow()); }, 10));
    EXPECT_TRUE(m_X.PressKeyWith("Shift_L", "F12", [&] { return m_X.IsAbove(DebugWindow(), Window()); }, 30))
        << "Shift+F12 left the open debug window behind the game\n" << Output();
    EXPECT_TRUE(GameKeepsTheFocus());

    // A click on the debug window gives it the keyboard; a quick click in it then leaves the
    // pointer free, so the next click reaches the window manager and the game gets it back.
    int dx = 0, dy = 0, dwidth = 0, dheight = 0;
    ASSERT_TRUE(m_X.Geometry(DebugWindow(), dx, dy, dwidth, dheight));
    m_X.Click(dx + dwidth / 2, dy + dheight / 2);
    EXPECT_TRUE(CXvfbSession::WaitFor([&] { return m_X.FocusedWindow() == DebugWindow(); }, 10));
    m_X.QuickClick(dx + dwidth / 2 + 10, dy + dheight / 2);
    EXPECT_TRUE(CXvfbSession::WaitFor([&] { return !m_X.IsPointerGrabbed(); }, 2)) << "the pointer stayed grabbed";
    m_X.Click(x + width / 2, y + height / 2);
    EXPECT_TRUE(CXvfbSession::WaitFor([&] { return m_X.FocusedWindow() == Window(); }, 10));

    // Esc, held in the game, ends it at once.
    m_X.PressKey("Escape");
    EXPECT_EQ(WaitExit(m_Player, 60), 0) << Output();
    m_Player = -1;
}

TEST_F(RealDisplayTest, ADebugWindowOpenedBeforeTheGameWindowGoesBesideItAndStaysInFront)
{
    StartWindowManager();
    // The bad screen size is reported while Game.qls is read, before the game window exists.
    StartGame(false, "#GWS = 0, 0\r\n");
    ASSERT_TRUE(CXvfbSession::WaitFor([&] { return IsWindowSized(640, 480 + kBandHeight); }, 30)) << Output();
    ASSERT_NE(DebugWindow(), 0u) << "no debug window for the error";
    // Where Shift+F12 opens it: as wide as the game window and directly over or under it (on
    // this screen there is room over it only), not over the middle of the game.
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(m_X.Geometry(Window(), x, y, width, height));
    EXPECT_TRUE(CXvfbSession::WaitFor([&] {
        int dx = 0, dy = 0, dwidth = 0, dheight = 0;
        return m_X.Geometry(DebugWindow(), dx, dy, dwidth, dheight) && dx == x && dwidth == width - 2 &&
               (dy + dheight <= y || dy >= y + height);
    }, 10)) << "the debug window is not beside the game window";
    EXPECT_TRUE(CXvfbSession::WaitFor([&] { return m_X.IsAbove(DebugWindow(), Window()); }, 10))
        << "the game window opened over the debug window";
    EXPECT_TRUE(CXvfbSession::WaitFor([&] { return m_X.FocusedWindow() == Window(); }, 10));
    EXPECT_EQ(EndGame(), 0) << Output();
}

} // namespace
