// A window whose X window another client has destroyed (as a window manager destroys the frame a
// window sat in while SDL asks where that frame is): placing it, asking its frame and place,
// raising, focusing, sizing, switching it to full screen and back, hiding, showing, drawing into
// it and closing it fail quietly, and the program goes on. Xlib's own handler would end it at
// the first error. The pump tells the window's owner once that the window is gone, and a box or
// tool window over it ends as on its close box.
#include "core/program/XvfbSession.h"
#include "platform/cursor/CursorFile.h"
#include "platform/dialog/MessageBox.h"
#include "platform/dialog/ModalImGui.h"
#include "platform/input/MouseDevice.h"
#include "platform/present/ScreenPresenter.h"
#include "platform/toolshell/ToolWindow.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/PlatformWindow.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <SDL_syswm.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

bool GetX11(SDL_Window* sdl, Display*& display, Window& window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!sdl || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    display = info.info.x11.display;
    window = info.info.x11.window;
    return true;
}

// Destroys the window's X window through a connection of another client; the child ends with
// status 2 when it cannot.
void DestroyFromAnotherClient(SDL_Window* sdl)
{
    Display* display = nullptr;
    Window window = 0;
    Display* other = GetX11(sdl, display, window) ? XOpenDisplay(DisplayString(display)) : nullptr;
    if (!other) {
        std::fprintf(stderr, "no X11 window: %s\n", GetWindowSystemError().c_str());
        std::_Exit(2);
    }
    XDestroyWindow(other, window);
    XSync(other, False);
    XCloseDisplay(other);
}

void DestroyFromAnotherClient(IPlatformWindow& window)
{
    DestroyFromAnotherClient(GetSdlWindow(&window));
}

// The SDL window with the title, null when there is none.
SDL_Window* SdlWindowTitled(const char* title)
{
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id); window && std::string(SDL_GetWindowTitle(window)) == title)
            return window;
    return nullptr;
}

void PumpAll()
{
    QWindowMessage message;
    while (PeekWindowMessage(message)) {
    }
}

// Runs body in a fresh process (which runs the case anew) whose window system starts on an X
// server of its own: the case passes when body returns and the process ends with status 0, its
// stderr matching said. A wait that never ends fails the case after seconds instead of holding
// the run.
void ExpectTheProgramGoesOn(int seconds, const std::function<void()>& body,
                            const char* said = "the program went on\n")
{
    // This program's other cases started their window system without a display.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CXvfbSession session;
    std::string reason;
    if (!session.Start(reason))
        GTEST_SKIP() << "no X server: " << reason;
    const ScopedEnv display("DISPLAY", session.Name().c_str());
    const ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    const auto child = [&] {
        // Xlib's own handler, as the programs have it (the session's connection put in one that
        // lets every error go).
        XSetErrorHandler(nullptr);
        alarm(static_cast<unsigned>(seconds));
        body();
        std::fprintf(stderr, "the program went on\n");
        session.Stop(); // _Exit leaves destructors out
        std::_Exit(0);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(0), said);
}

// The same with a window of 200 x 100 (shown when visible), destroyed by another client unless
// body does it itself.
void ExpectTheProgramGoesOn(bool visible, int seconds, bool destroy,
                            const std::function<void(IPlatformWindow&)>& body,
                            const char* said = "the program went on\n")
{
    ExpectTheProgramGoesOn(seconds, [&] {
        CPlatformWindowDesc desc;
        desc.caption = "Gone";
        desc.clientWidth = 200;
        desc.clientHeight = 100;
        desc.visible = visible;
        std::unique_ptr<IPlatformWindow> window = CreatePlatformWindow(desc);
        if (!window) {
            std::fprintf(stderr, "no window: %s\n", GetWindowSystemError().c_str());
            std::_Exit(2);
        }
        if (destroy)
            DestroyFromAnotherClient(*window);
        body(*window);
        window.reset();
    }, said);
}

TEST(GoneX11Window, AskingAboutAWindowWhoseXWindowIsGoneLeavesTheProgramRunning)
{
    ExpectTheProgramGoesOn(true, 120, true, [](IPlatformWindow& window) {
        window.SetPosition(40, 30);
        window.GetFrameExtents();
        window.GetOuterRect();
        window.Raise();
        window.Focus();
        window.SetClientSize(300, 200);
        window.SetFullScreen(true);
        window.SetFullScreen(false);
        window.SetTitle("Still gone");
        window.SetCursorVisible(false);
        window.Hide();
        window.Show();
        PumpAll();
    });
}

TEST(GoneX11Window, ATrapWaitsForTheAnswersToItsRequestsSoNoErrorIsLeftForALaterCall)
{
    ExpectTheProgramGoesOn(true, 120, true, [](IPlatformWindow& window) {
        Display* display = nullptr;
        Window x11 = 0;
        if (!GetX11(GetSdlWindow(&window), display, x11))
            std::_Exit(2);
        const std::function<void()> calls[] = {
            [&] { window.Hide(); },
            [&] { window.Raise(); },
            [&] { window.Focus(); },
            [&] { window.SetTitle("Still gone"); },
            [&] { window.SetCursorVisible(false); },
            [] { SetSystemArrowCursor(); },
            [&] { GetMouseDevice().Warp(&window, 10, 10); }, // SDL warps into no minimised window
            [&] { window.SetPosition(40, 30); },
            [&] { window.SetClientSize(300, 200); },
            [&] { window.Minimize(); },
            [&] { window.Restore(); },
            [&] { window.Show(); },
        };
        for (const auto& call : calls) {
            call();
            // Without a trap: an error of the call still on its way would reach Xlib's handler
            // here (a later call's trap would take it for an earlier one's and let it go).
            XSync(display, False);
        }
    });
}

TEST(GoneX11Window, AHiddenWindowWhoseXWindowIsGoneIsShownAndHiddenWithoutWaiting)
{
    // SDL waits for the map notice of a window it shows and the unmap notice of one it hides:
    // a wait for one that never comes would last until the alarm. Where SDL waits for none,
    // the notice stands for the window's state at the next pump.
    ExpectTheProgramGoesOn(false, 20, true, [](IPlatformWindow& window) {
        window.Show();
        PumpAll();
        const bool shown = window.IsVisible();
        window.Hide();
        PumpAll();
        const bool hidden = !window.IsVisible();
        if (!shown || !hidden) {
            std::fprintf(stderr, "shown %d, then hidden %d\n", shown, hidden);
            std::_Exit(3);
        }
    });
}

TEST(GoneX11Window, ThePumpTellsTheOwnerOnceThatTheWindowIsGone)
{
    ExpectTheProgramGoesOn(true, 120, true, [](IPlatformWindow& window) {
        int told = 0;
        QWindowMessage message;
        // The server's notice comes with the next events; the later turns tell nothing more.
        for (int turn = 0; turn < 100; ++turn) {
            while (PeekWindowMessage(message))
                told += message.window == &window && message.message == kMessageWindowGone;
            usleep(10000);
        }
        if (told != 1 || !IsSdlWindowGone(&window)) {
            std::fprintf(stderr, "told %d times, gone %d\n", told, IsSdlWindowGone(&window));
            std::_Exit(3);
        }
    });
}

TEST(GoneX11Window, TheGamePictureIsPresentedIntoAWindowWhoseXWindowIsGoneWithoutEndingTheProgram)
{
    // Gone between the pump and the frame's present: the frame goes nowhere.
    ExpectTheProgramGoesOn(true, 120, false, [](IPlatformWindow& window) {
        std::unique_ptr<IScreenPresenter> presenter = CreateScreenPresenter(&window);
        if (!presenter || !presenter->SetMode(200, 100, false)) {
            std::fprintf(stderr, "no presenter\n");
            std::_Exit(2);
        }
        DestroyFromAnotherClient(window);
        const std::vector<std::uint32_t> frame(200 * 100, 0xFF8040u);
        presenter->Present(frame.data(), 200 * 4, {0, 0, 200, 100});
        presenter->Invalidate();
        presenter->Refresh();
        std::vector<std::uint32_t> shown;
        int width = 0, height = 0;
        presenter->ReadFrame(shown, width, height);
        presenter->SetMode(100, 50, true);
        presenter.reset();
    });
}

TEST(GoneX11Window, ABoxOverAWindowWhoseXWindowGoesEndsAsOnItsCloseBox)
{
    ExpectTheProgramGoesOn(true, 20, false, [](IPlatformWindow& window) {
        int frames = 0;
        SetModalFrameHook([&] {
            if (++frames == 1)
                DestroyFromAnotherClient(window);
        });
        CMessageBoxRequest request;
        request.parent = &window;
        request.caption = "Gone";
        request.text = "Still here?";
        request.buttons = QMessageBoxButtons::YesNo;
        request.defaultAnswer = kAnswerYes;
        const int answer = ShowPlatformMessageBox(request);
        // No box at all over the window now: the default answer, at once.
        const int frameCount = frames;
        const int later = ShowPlatformMessageBox(request);
        SetModalFrameHook({});
        if (answer != kAnswerNo || later != kAnswerYes || frames != frameCount) {
            std::fprintf(stderr, "answers %d then %d, frames %d then %d\n", answer, later, frameCount, frames);
            std::_Exit(3);
        }
        // As without a display: the box is a line on stderr, and nothing else tries to show it.
    }, "^Gone: Still here\\?\nthe program went on\n$");
}

TEST(GoneX11Window, AToolWindowWhoseXWindowGoesEndsAsOnItsCloseBox)
{
    ExpectTheProgramGoesOn(20, [] {
        CToolWindowDesc desc;
        desc.caption = "Gone";
        desc.width = 200;
        desc.height = 100;
        CToolWindow window(desc);
        if (!window.IsOpen()) {
            std::fprintf(stderr, "no tool window: %s\n", window.GetOpenFailure().c_str());
            std::_Exit(2);
        }
        int frames = 0;
        // Gone while the first frame is made: it is shown into nothing.
        window.Run([&](CToolUi&) {
            if (++frames == 1)
                DestroyFromAnotherClient(SdlWindowTitled("Gone"));
            return true;
        });
        if (!window.IsCloseRequested()) {
            std::fprintf(stderr, "the loop ended without a close request\n");
            std::_Exit(3);
        }
    });
}

} // namespace
