#include "foundation/window/FullScreen.h"
#include "foundation/window/Ime.h"
#include "foundation/window/Window.h"
#include "platform/window/HostWindowEvent.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/TextInput.h"

#include <gtest/gtest.h>

namespace {

CWindowOption Option(int width, int height, int x = kWindowCentred, int y = kWindowCentred)
{
    CWindowOption option;
    option.m_Caption = "テスト";
    option.m_ClassName = "QUILLONSTUDIO";
    option.m_Width = width;
    option.m_Height = height;
    option.m_Style = 0xCB0000u;
    option.m_X = x;
    option.m_Y = y;
    return option;
}

TEST(WindowTest, SizedWindowIsShownAndPlacedZeroSizedIsNot)
{
    CWindow shown;
    ASSERT_EQ(shown.Create(Option(320, 200, -40, -40), nullptr), 0);
    EXPECT_TRUE(shown.GetHandle()->IsVisible());
    // A negative position is clamped and the clamped value kept.
    EXPECT_EQ(shown.GetOption().m_X, 0);
    EXPECT_EQ(shown.GetOption().m_Y, 0);
    EXPECT_EQ(shown.GetHandle()->GetOuterRect().left, 0);

    CWindow empty;
    ASSERT_EQ(empty.Create(Option(0, 200, -40, -40), nullptr), 0);
    EXPECT_FALSE(empty.GetHandle()->IsVisible());
    EXPECT_EQ(empty.GetOption().m_X, -40); // neither placed nor shown
}

TEST(WindowTest, OwnHookTracksMinimisingAndNeverStopsDispatch)
{
    CWindow window;
    ASSERT_EQ(window.Create(Option(64, 48), nullptr), 0);
    WindowHandle handle = window.GetHandle();
    CWindowHookList& hooks = window.GetHookList();
    EXPECT_EQ(hooks.Dispatch(handle, kMessageSize, kSizeMinimized, 0, {}), 0);
    EXPECT_TRUE(window.IsMinimized());
    hooks.Dispatch(handle, kMessageSize, kSizeMaximized, 0, {});
    EXPECT_TRUE(window.IsMinimized()); // other sizes change nothing
    hooks.Dispatch(handle, kMessageActivateApp, 0, 0, {});
    EXPECT_TRUE(window.IsMinimized());
    hooks.Dispatch(handle, kMessageActivateApp, 1, 0, {});
    EXPECT_FALSE(window.IsMinimized());
    hooks.Dispatch(handle, kMessageSize, kSizeMinimized, 0, {});
    hooks.Dispatch(handle, kMessageSize, kSizeRestored, 0, {});
    EXPECT_FALSE(window.IsMinimized());
    hooks.Dispatch(handle, kMessageNcDestroy, 0, 0, {});
    EXPECT_EQ(window.GetHandle(), nullptr);
}

// The host's events so far, dispatched as the application's pump does.
void DispatchHostEvents()
{
    QWindowMessage message;
    while (PeekWindowMessage(message))
        DispatchWindowMessage(message);
}

TEST(WindowTest, AnActivationThatFollowsTheMinimiseLeavesTheWindowMinimised)
{
    // The window comes back as it was, or straight to maximised.
    for (const HostWindowEvent back : {HostWindowEvent::Restored, HostWindowEvent::Maximized}) {
        SCOPED_TRACE(back == HostWindowEvent::Restored ? "restored" : "maximised");
        CWindow window;
        ASSERT_EQ(window.Create(Option(64, 48), nullptr), 0);
        DispatchHostEvents();
        // A window minimised as soon as it maps: the window manager's activation of the new
        // window arrives after the minimise, while the window stays minimised.
        PushHostWindowEvent(window.GetHandle(), HostWindowEvent::Minimized);
        PushHostWindowEvent(window.GetHandle(), HostWindowEvent::FocusGained);
        PushHostWindowEvent(window.GetHandle(), HostWindowEvent::FocusLost);
        DispatchHostEvents();
        EXPECT_TRUE(window.IsMinimized());
        PushHostWindowEvent(window.GetHandle(), back);
        PushHostWindowEvent(window.GetHandle(), HostWindowEvent::FocusGained);
        DispatchHostEvents();
        EXPECT_FALSE(window.IsMinimized());
    }
}

TEST(WindowTest, ResizeMarksAndScreenModeChangesOnlyWhenNeeded)
{
    CWindow window;
    ASSERT_EQ(window.Create(Option(320, 200), nullptr), 0);
    window.SetClientSize(320, 200);
    EXPECT_FALSE(window.IsResizePending());
    window.SetClientSize(400, 300);
    EXPECT_TRUE(window.IsResizePending());

    DisableIME(); // text input is process-wide: an earlier case may have left it on
    const int before = GetTextInputSwitchCount();
    window.ApplyScreenMode(); // windowed again: resized, centred, text input on
    EXPECT_FALSE(window.IsResizePending());
    int width = 0, height = 0;
    window.GetHandle()->GetClientSize(width, height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    window.ApplyScreenMode(); // nothing changed: nothing happens
    EnableIME();              // already on: not switched again
    EXPECT_EQ(GetTextInputSwitchCount(), before + 1);

    EXPECT_FALSE(window.SetPosition(37, 23)); // windowed: moved
    EXPECT_EQ(window.GetHandle()->GetOuterRect().left, 37);
    EXPECT_EQ(window.GetHandle()->GetOuterRect().top, 23);
    SetFullScreenFlag(true);
    window.ApplyScreenMode();
    const int moves = GetWindowMoveRequestCount();
    EXPECT_FALSE(window.SetPosition(5, 5)); // ignored in full screen: not even asked of the host
    EXPECT_EQ(GetWindowMoveRequestCount(), moves);
    SetFullScreenFlag(false);
    window.ApplyScreenMode();
    EXPECT_EQ(GetTextInputSwitchCount(), before + 3);
}

TEST(WindowTest, SystemClassNamesAreExact)
{
    EXPECT_TRUE(CWindow::IsSystemClass("LISTBOX"));
    EXPECT_TRUE(CWindow::IsSystemClass("STATIC"));
    EXPECT_FALSE(CWindow::IsSystemClass("listbox"));
    EXPECT_FALSE(CWindow::IsSystemClass("QUILLONSTUDIO"));
}

} // namespace
