// A window whose X window another client has destroyed (as a window manager destroys the frame a
// window sat in while SDL asks where that frame is): placing it, asking its frame and place,
// raising, focusing, sizing, switching it to full screen and back, hiding, showing and closing
// it fail quietly, and the program goes on. Xlib's own handler would end it at the first error.
#include "core/program/XvfbSession.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/PlatformWindow.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <SDL_syswm.h>

#include <cstdio>
#include <string>

#include <unistd.h>

namespace {

// Destroys the window's X window through a connection of another client.
bool DestroyFromAnotherClient(SDL_Window* sdl)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* other = XOpenDisplay(DisplayString(info.info.x11.display));
    if (!other)
        return false;
    XDestroyWindow(other, info.info.x11.window);
    XSync(other, False);
    XCloseDisplay(other);
    return true;
}

} // namespace

TEST(GoneX11Window, AskingAboutAWindowWhoseXWindowIsGoneLeavesTheProgramRunning)
{
    // A fresh process (which runs the case anew), whose window system starts on this display:
    // this program's other cases started theirs without one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CXvfbSession session;
    std::string reason;
    if (!session.Start(reason))
        GTEST_SKIP() << "no X server: " << reason;
    const ScopedEnv display("DISPLAY", session.Name().c_str());
    const ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    const auto askAboutTheGoneWindow = [&session] {
        // Xlib's own handler, as the programs have it (the session's connection put in one that
        // lets every error go).
        XSetErrorHandler(nullptr);
        alarm(120); // a wait that never ends fails the case instead of holding the run
        CPlatformWindowDesc desc;
        desc.caption = "Gone";
        desc.clientWidth = 200;
        desc.clientHeight = 100;
        desc.visible = true;
        std::unique_ptr<IPlatformWindow> window = CreatePlatformWindow(desc);
        if (!window || !DestroyFromAnotherClient(GetSdlWindow(window.get()))) {
            std::fprintf(stderr, "no X11 window: %s\n", GetWindowSystemError().c_str());
            std::_Exit(2);
        }
        window->SetPosition(40, 30);
        window->GetFrameExtents();
        window->GetOuterRect();
        window->Raise();
        window->Focus();
        window->SetClientSize(300, 200);
        window->SetFullScreen(true);
        window->SetFullScreen(false);
        window->Hide();
        window->Show();
        QWindowMessage message;
        while (PeekWindowMessage(message)) {
        }
        window.reset();
        std::fprintf(stderr, "the program went on\n");
        session.Stop(); // _Exit leaves destructors out
        std::_Exit(0);
    };
    EXPECT_EXIT(askAboutTheGoneWindow(), testing::ExitedWithCode(0), "the program went on");
}
