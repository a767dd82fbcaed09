// A display lost under the program (its X server ends, or the server drops it: xkill, xdotool
// windowkill): Xlib's I/O error handler runs the program's own end, once, with the display's
// name, and ends the process with that end's status; nothing of the program runs after it. What
// the end of a play does with a window (shows a box about a file it could not write, with the
// cursor shown for it; asks the window's place) asks the lost display nothing: the box is a line
// on stderr with its default answer.
#include "core/program/XvfbSession.h"
#include "platform/dialog/MessageBox.h"
#include "platform/window/DisplayLoss.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/PlatformWindow.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowSystem.h"
#include "platform/window/X11ErrorTrap.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <SDL_syswm.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

// Has the X server drop the client that made the window, as xkill does, through a connection
// of another client; the child ends with status 2 when it cannot.
void KillTheClientOf(IPlatformWindow& window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* sdl = GetSdlWindow(&window);
    Display* other = nullptr;
    if (sdl && SDL_GetWindowWMInfo(sdl, &info) && info.subsystem == SDL_SYSWM_X11)
        other = XOpenDisplay(DisplayString(info.info.x11.display));
    if (!other) {
        std::fprintf(stderr, "no X11 window: %s\n", GetWindowSystemError().c_str());
        std::_Exit(2);
    }
    XKillClient(other, info.info.x11.window);
    XSync(other, False);
    XCloseDisplay(other);
}

// Names the parent's server to its death-test child.
constexpr char kParentsDisplay[] = "QLS_TEST_PARENTS_DISPLAY";

// The server's end is met the same way; the player's own tests end a server.
TEST(DisplayLoss, TheProgramsEndRunsOnceWithoutAskingTheLostDisplayAnything)
{
    // This program's other cases started their window system without a display.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The death-test child runs the case again from its start, its window system opened before
    // any case on the display the parent named: it starts no server of its own, which its end
    // (_Exit, or the alarm) would leave running.
    CXvfbSession session;
    std::string display;
    if (const char* parents = std::getenv(kParentsDisplay)) {
        display = parents;
    } else {
        std::string reason;
        if (!session.Start(reason))
            GTEST_SKIP() << "no X server: " << reason;
        display = session.Name();
    }
    const ScopedEnv toTheChild(kParentsDisplay, display.c_str());
    const ScopedEnv displayName("DISPLAY", display.c_str());
    const ScopedEnv driver("SDL_VIDEODRIVER", "x11");
    const auto child = [&] {
        alarm(30); // a box waiting on the lost display for an answer that never comes
        CPlatformWindowDesc desc;
        desc.caption = "Lost";
        desc.clientWidth = 200;
        desc.clientHeight = 100;
        desc.visible = true;
        std::unique_ptr<IPlatformWindow> window = CreatePlatformWindow(desc);
        if (!window) {
            std::fprintf(stderr, "no window: %s\n", GetWindowSystemError().c_str());
            std::_Exit(2);
        }
        Display* display = GetX11Display(GetSdlWindow(window.get()));
        int ends = 0;
        SetDisplayLossEnd([&](const std::string& name) {
            ++ends;
            std::fprintf(stderr, "end %d for %s, lost %d\n", ends, name.c_str(), IsDisplayLost());
            const unsigned long before = XNextRequest(display);
            window->SetCursorVisible(true);
            window->GetOuterRect();
            CMessageBoxRequest request;
            request.parent = window.get();
            request.caption = "Unwritten";
            request.text = "a file";
            request.buttons = QMessageBoxButtons::YesNo;
            request.defaultAnswer = kAnswerYes;
            const int answer = ShowPlatformMessageBox(request);
            std::fprintf(stderr, "answer %d, %lu requests\n", answer, XNextRequest(display) - before);
            return 5;
        });
        window->SetCursorVisible(false); // as a game that hides it
        KillTheClientOf(*window);
        QWindowMessage message;
        for (int turn = 0; turn < 500; ++turn) {
            while (PeekWindowMessage(message)) {
            }
            usleep(10000);
        }
        std::fprintf(stderr, "the program went on\n");
        std::_Exit(0);
    };
    EXPECT_EXIT(child(), testing::ExitedWithCode(5),
                "^end 1 for " + display + ", lost 1\nUnwritten: a file\nanswer 6, 0 requests\n$");
}

} // namespace
