// A tool window while another window's modal loop runs (a dialog's tool window, a message box),
// headless: what the X server would ask of it is pushed as SDL events. It shows its last
// picture again when exposed, and refuses presses and its close box until its own loop runs.
#include "platform/dialog/ImGuiMessageBox.h"
#include "platform/dialog/ModalImGui.h"
#include "platform/toolshell/ToolShell.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kToolWidth = 200;
constexpr int kToolHeight = 120;

SDL_Window* WindowTitled(const char* title)
{
    // Ids count up over the test program's windows; a few thousand is plenty.
    for (Uint32 id = 1; id < 4096; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id); window && std::strcmp(SDL_GetWindowTitle(window), title) == 0)
            return window;
    return nullptr;
}

std::vector<std::uint32_t> Pixels(SDL_Window* window)
{
    std::vector<std::uint32_t> pixels(kToolWidth * kToolHeight);
    SDL_RenderReadPixels(SDL_GetRenderer(window), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kToolWidth * 4);
    return pixels;
}

// What a closed message box leaves on a window that is not drawn again.
void Spoil(SDL_Window* window)
{
    SDL_Renderer* renderer = SDL_GetRenderer(window);
    SDL_SetRenderDrawColor(renderer, 255, 0, 255, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

SDL_Event WindowEvent(SDL_Window* window, SDL_WindowEventID what)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window);
    event.window.event = static_cast<Uint8>(what);
    return event;
}

SDL_Event Button(SDL_Window* window, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(window);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = kToolWidth / 2;
    event.button.y = kToolHeight / 2;
    return event;
}

void Push(SDL_Event event)
{
    SDL_PushEvent(&event);
}

// The tool's window: one button over all of it, so that any pointer position presses it.
class ToolWindowUnderModal : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetToolFrameHook({});
        SetModalFrameHook({});
    }

    void Body(CToolUi& ui)
    {
        ui.SetCursor(0.0f, 0.0f);
        if (ui.Button("main##all", kToolWidth, kToolHeight))
            ++m_Pressed;
    }

    // Runs frames of the main window until it has drawn `count` of them.
    void RunMain(CToolWindow& main, int count, const std::function<void(int)>& each = {})
    {
        int frames = 0;
        main.RequestFrame();
        main.Run([&](CToolUi& ui) {
            Body(ui);
            if (each)
                each(frames);
            main.RequestFrame();
            return ++frames < count;
        });
    }

    // While the modal window runs: the main window is spoilt, then exposed, pressed and closed.
    void BlockedEvents(SDL_Window* main)
    {
        Spoil(main);
        m_Spoilt = Pixels(main);
        Push(WindowEvent(main, SDL_WINDOWEVENT_EXPOSED));
        Push(Button(main, true));
        Push(Button(main, false));
        Push(WindowEvent(main, SDL_WINDOWEVENT_CLOSE));
    }

    int m_Pressed = 0;
    std::vector<std::uint32_t> m_Spoilt;
};

TEST_F(ToolWindowUnderModal, KeepsItsPictureAndRefusesInputUntilItsLoopRuns)
{
    struct Case {
        const char* name;
        // Runs a modal window over main, calling blocked once it has settled.
        std::function<void(const std::function<void()>& blocked)> modal;
    };
    const Case cases[] = {
        {"a dialog's tool window",
         [](const std::function<void()>& blocked) {
             CToolWindow dialog({"dialog", 100, 60, {}});
             ASSERT_TRUE(dialog.IsOpen());
             int frames = 0;
             dialog.Run([&](CToolUi& ui) {
                 ui.Text("modal");
                 if (++frames == 3)
                     blocked();
                 dialog.RequestFrame();
                 return frames < 6;
             });
         }},
        {"a message box",
         [](const std::function<void()>& blocked) {
             CMessageBoxRequest request;
             request.caption = "box";
             request.text = "modal";
             int frames = 0;
             SetModalFrameHook([&] {
                 if (++frames != 3)
                     return;
                 blocked();
                 SDL_Event escape{};
                 escape.type = SDL_KEYDOWN;
                 escape.key.windowID = SDL_GetWindowID(WindowTitled("box"));
                 escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
                 SDL_PushEvent(&escape);
             });
             int answer = 0;
             EXPECT_TRUE(ShowImGuiMessageBox(request, answer));
             SetModalFrameHook({});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Pressed = 0;
        CToolWindow main({"main", kToolWidth, kToolHeight, {}});
        ASSERT_TRUE(main.IsOpen());
        RunMain(main, 3);
        SDL_Window* sdl = WindowTitled("main");
        ASSERT_NE(sdl, nullptr);
        SDL_WarpMouseInWindow(sdl, kToolWidth / 2, kToolHeight / 2); // the pointer over the button
        const std::vector<std::uint32_t> shown = Pixels(sdl);

        c.modal([&] { BlockedEvents(sdl); });
        ASSERT_FALSE(m_Spoilt.empty()) << "the modal window ended before it settled";
        EXPECT_NE(m_Spoilt, shown);
        EXPECT_EQ(Pixels(sdl), shown) << "the exposed window shows its last frame again";
        EXPECT_FALSE(main.IsCloseRequested()) << "its close box did nothing meanwhile";

        RunMain(main, 3);
        EXPECT_EQ(m_Pressed, 0) << "a press made while it was blocked came late";
        // Its own loop takes presses again.
        RunMain(main, 4, [&](int frame) {
            if (frame == 0) {
                Push(Button(sdl, true));
                Push(Button(sdl, false));
            }
        });
        EXPECT_EQ(m_Pressed, 1);
        m_Spoilt.clear();
    }
}

} // namespace
