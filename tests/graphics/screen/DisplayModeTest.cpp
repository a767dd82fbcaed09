// The display-mode state machine on a fake display and a fake clock (no window needed).
#include "FakeDisplay.h"

#include "foundation/log/ErrorLog.h"
#include "foundation/window/FullScreen.h"
#include "graphics/screen/DirectDraw.h"
#include "platform/clock/FakeClock.h"

#include <gtest/gtest.h>

namespace {

class DisplayMode : public ::testing::Test {
protected:
    // ChangeDisplay(true) sets the global full-screen flag, so it is cleared here to keep it from
    // leaking into the next test.
    void TearDown() override { SetFullScreenFlag(false); }
    ScopedFakeDisplay m_Display;
    FakeClock m_Clock;
    // Members are built in declaration order, so m_Clock exists before m_UseClock takes a
    // reference to it; sleeps are then recorded rather than waited.
    ScopedClock m_UseClock{m_Clock};
};

TEST_F(DisplayMode, BeforeTheFirstChangeNothingIsDrawnAndNothingFails)
{
    CDirectDraw screen;
    EXPECT_EQ(screen.GetSecondary(), nullptr);
    // With no ChangeDisplay yet there is no back buffer; the test pins what each call returns in
    // that state, such as 1 from Redraw and Clear and 0 from the keyed blits.
    EXPECT_EQ(screen.Redraw(nullptr, 1), 1);
    int width = -1, height = -1;
    screen.GetSize(&width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(screen.Clear(nullptr), 1);
    EXPECT_EQ(screen.SetColorKeyAt(0, 0), 1);
    CDIBSurface32 source;
    source.Create(4, 4, 0);
    EXPECT_EQ(screen.BlitKeyed(&source, 0, 0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(screen.BlendKeyed(&source, 0, 0, 128, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(screen.Load("missing.bmp", false), 1);
    EXPECT_FALSE(screen.IsLoaded());
    EXPECT_EQ(screen.CheckMenuBar(), false);
}

TEST_F(DisplayMode, WindowModeKeepsTheStoredSizeAndNeverSleeps)
{
    CDirectDraw screen;
    // A window given size 0 takes the stored 640 x 480.
    EXPECT_EQ(screen.SetDisplay(false, 0, 0, 0), 0);
    bool fullScreen = true;
    int width = 0, height = 0, bpp = -1;
    screen.GetDisplayMode(&fullScreen, &width, &height, &bpp);
    EXPECT_FALSE(fullScreen);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_EQ(bpp, 0);  // a window stores the depth it was given
    ASSERT_NE(screen.GetSecondary(), nullptr);
    screen.GetSize(&width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // Once a window exists, Create is refused with 1 and the size stays 640 x 480.
    EXPECT_EQ(screen.Create(320, 240, 0), 1);
    screen.GetSize(&width, &height);
    EXPECT_EQ(width, 640);
    // Window mode never calls SetDisplayMode and never sleeps.
    EXPECT_EQ(m_Clock.SleepCount(), 0u);
    EXPECT_EQ(m_Display.State().modeCalls, 0);
    EXPECT_EQ(screen.ChangeDisplay(false), 0);
    EXPECT_EQ(m_Clock.SleepCount(), 0u);
    EXPECT_EQ(m_Display.State().restoreCalls, 0);
}

TEST_F(DisplayMode, FullScreenAndBackSettleThroughTheClock)
{
    CDirectDraw screen;
    ASSERT_EQ(screen.SetDisplay(true, 800, 600, 32), 0);
    EXPECT_TRUE(screen.IsFullScreen());
    EXPECT_TRUE(IsFullScreen());
    // The fake clock records one 500 ms settle after the mode change.
    EXPECT_EQ(m_Clock.SleptMs(), 500u);
    int width = 0, height = 0;
    screen.GetSize(&width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);

    // Full screen again settles as well.
    m_Clock.ResetSleeps();
    EXPECT_EQ(screen.ChangeDisplay(true), 0);
    EXPECT_TRUE(screen.IsFullScreen());
    EXPECT_EQ(m_Clock.SleptMs(), 500u);

    m_Clock.ResetSleeps();
    EXPECT_EQ(screen.ChangeDisplay(false), 0);
    EXPECT_FALSE(screen.IsFullScreen());
    EXPECT_FALSE(IsFullScreen());
    // restoreCalls is never reset in this test, so the count covers every change made so far.
    EXPECT_EQ(m_Display.State().restoreCalls, 2);
    EXPECT_EQ(m_Clock.SleptMs(), 500u);

    // A display whose depth reads 0 gets one more second.
    m_Clock.ResetSleeps();
    // Depth 0 adds one second, giving 1000 ms in all.
    m_Display.State().depth = 0;
    EXPECT_EQ(screen.ChangeDisplay(false), 0);
    EXPECT_EQ(m_Clock.SleptMs(), 1000u);
}

TEST_F(DisplayMode, RefusedFullScreenModeFallsBackToAWindowOfTheSameSize)
{
    CDirectDraw screen;
    // refuseMode makes every SetDisplayMode fail, which forces the fall-back path.
    m_Display.State().refuseMode = true;
    ASSERT_EQ(screen.SetDisplay(false, 800, 600, 32), 0);
    EXPECT_EQ(screen.ChangeDisplay(true), 0);
    // The exact log text is compared, so changing the message breaks this check.
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "CDirectDraw::TestDisplayModeのSetDisplayModeに失敗");
    EXPECT_FALSE(screen.IsFullScreen());
    int width = 0, height = 0;
    screen.GetSize(&width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
}

TEST_F(DisplayMode, FailedChangesKeepTheOldBackBuffer)
{
    CDirectDraw screen;
    ASSERT_EQ(screen.ChangeDisplay(false), 0);
    CDIBSurface32* old = screen.GetSecondary();
    ASSERT_NE(old, nullptr);

    // The new back buffer cannot be made: the old one stays and still draws.
    screen.BeginChangeDisplay();
    // Width 0 makes the new back buffer fail to be created.
    screen.TestDisplayMode(0, 480, false, 0);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "CDIBDraw::TestDisplayModeでCreateSecondaryに失敗");
    EXPECT_EQ(screen.EndChangeDisplay(), 1);
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "CDirectDraw::BeginChangeDisplay～EndChangeDisplayに失敗");
    EXPECT_EQ(screen.GetSecondary(), old);
    EXPECT_EQ(screen.Clear(nullptr), 0);

    // Every attempt refused: the change gives 2, which SetDisplay does not pass on.
    m_Display.State().refuseCooperation = true;
    // When cooperation is refused, ChangeDisplay returns 2 and the old buffer is kept.
    EXPECT_EQ(screen.ChangeDisplay(true), 2);
    EXPECT_EQ(screen.GetSecondary(), old);
    EXPECT_EQ(screen.SetDisplay(true, 0, 0, 0), 0);
    EXPECT_EQ(screen.GetSecondary(), old);
}

TEST(DisplayModeWithoutDisplay, EveryChangeFailsAtOnce)
{
    // A factory that returns an empty pointer stands for having no device, so initialization fails
    // and logs the error.
    CDirectDrawBase::SetDeviceFactory([] { return std::unique_ptr<IDisplayDevice>(); });
    {
        CDirectDrawBase base(false);
        EXPECT_EQ(g_ErrorLog.GetLastMessage(), "CDirectDrawBase::InitializeでHAL初期化に失敗");
        EXPECT_EQ(CDirectDrawBase::GetDirectDraw(), nullptr);
    }
    {
        CDirectDraw screen;
        EXPECT_EQ(screen.ChangeDisplay(false), 1);
        EXPECT_EQ(screen.EndChangeDisplay(), 1);
        EXPECT_EQ(screen.GetSecondary(), nullptr);
    }
    // This test has no fixture, so it puts back the default factory itself.
    CDirectDrawBase::SetDeviceFactory({});
}

} // namespace
