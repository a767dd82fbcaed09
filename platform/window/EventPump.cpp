// The primary thread's SDL event drain: events become our messages, posted to the queue of the
// window's owner thread.
#include "platform/window/MessageQueue.h"
#include "platform/keys/ScanCodeTable.h"
#include "platform/window/SdlWindowImpl.h"
#include "platform/window/WindowSystemState.h"
#include "platform/window/X11Desktop.h"
#include "platform/window/X11ErrorTrap.h"

namespace {

CSdlWindow* WindowOf(Uint32 windowId)
{
    SDL_Window* sdl = SDL_GetWindowFromID(windowId);
    if (!sdl)
        return nullptr;
    auto* window = static_cast<CSdlWindow*>(SDL_GetWindowData(sdl, kWindowDataKey));
    return window && window_system::IsLiveWindow(window) ? window : nullptr;
}

std::uintptr_t ButtonFlags(Uint32 state)
{
    std::uintptr_t flags = 0;
    if (state & SDL_BUTTON_LMASK)
        flags |= kMouseLeft;
    if (state & SDL_BUTTON_RMASK)
        flags |= kMouseRight;
    if (state & SDL_BUTTON_MMASK)
        flags |= kMouseMiddle;
    return flags;
}

void Post(CSdlWindow* window, std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0)
{
    PostWindowMessage(window, message, wParam, lParam);
}

void TranslateWindowEvent(CSdlWindow* window, const SDL_WindowEvent& event)
{
    int width = 0, height = 0;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        // A modal loop over the window answers it (or ignores it) itself.
        if (!window->IsModal())
            Post(window, kMessageClose);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        window->NoteMinimized(true);
        Post(window, kMessageSize, kSizeMinimized, 0);
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        window->NoteMinimized(false);
        window->GetClientSize(width, height);
        Post(window, kMessageSize, kSizeMaximized, MakePointParam(width, height));
        break;
    case SDL_WINDOWEVENT_RESTORED:
        window->NoteMinimized(false);
        [[fallthrough]];
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        window->GetClientSize(width, height);
        Post(window, kMessageSize, kSizeRestored, MakePointParam(width, height));
        window->RequestPaint();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Post(window, kMessageActivateApp, 1);
        Post(window, kMessageSetFocus);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Post(window, kMessageKillFocus);
        Post(window, kMessageActivateApp, 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        window->RequestPaint();
        break;
    default:
        break;
    }
}

void Translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT: {
        // Only a signal gives a quit (closing the last window does not): every window is told,
        // and a modal loop over one ends. The program's own window may not be made yet: then the
        // quit waits for it.
        bool primaryHeard = false;
        for (CSdlWindow* window : window_system::LiveWindows()) {
            window->Observe(event);
            Post(window, kMessageQuitRequest);
            primaryHeard = primaryHeard || window->GetOwnerThread() == window_system::PrimaryThread();
        }
        if (!primaryHeard)
            window_system::NoteQuitForNoPrimaryWindow();
        return;
    }
    case SDL_WINDOWEVENT:
        if (CSdlWindow* window = WindowOf(event.window.windowID)) {
            window->Observe(event);
            TranslateWindowEvent(window, event.window);
        }
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (CSdlWindow* window = WindowOf(event.key.windowID)) {
            const bool observerOwns = window->Observe(event);
            const auto code = static_cast<std::uint8_t>(KeyCodeFromScancode(event.key.keysym.scancode));
            // A modal loop (or an open menu) takes the presses; releases still reach the game, so
            // nothing stays held.
            if (code != 0 && !((window->IsModal() || observerOwns) && event.type == SDL_KEYDOWN))
                Post(window, event.type == SDL_KEYDOWN ? kMessageKeyDown : kMessageKeyUp, code,
                     event.key.repeat ? 1 : 0);
        }
        return;
    case SDL_MOUSEMOTION:
        if (CSdlWindow* window = WindowOf(event.motion.windowID)) {
            const bool observerOwns = window->Observe(event);
            if (!window->IsModal() && !observerOwns)
                Post(window, kMessageMouseMove, ButtonFlags(event.motion.state),
                     MakePointParam(event.motion.x, event.motion.y - window->PictureTopNow()));
        }
        return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (CSdlWindow* window = WindowOf(event.button.windowID)) {
            const bool observerOwns = window->Observe(event);
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            std::uint32_t message = 0;
            switch (event.button.button) {
            case SDL_BUTTON_LEFT: message = down ? kMessageLButtonDown : kMessageLButtonUp; break;
            case SDL_BUTTON_RIGHT: message = down ? kMessageRButtonDown : kMessageRButtonUp; break;
            case SDL_BUTTON_MIDDLE: message = down ? kMessageMButtonDown : kMessageMButtonUp; break;
            default: return;
            }
            if ((window->IsModal() || observerOwns) && down)
                return;
            Post(window, message, ButtonFlags(SDL_GetMouseState(nullptr, nullptr)),
                 MakePointParam(event.button.x, event.button.y - window->PictureTopNow()));
        }
        return;
    case SDL_MOUSEWHEEL:
        if (CSdlWindow* window = WindowOf(event.wheel.windowID)) {
            const bool observerOwns = window->Observe(event);
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            int notches = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                notches = -notches;
            if (notches != 0 && !window->IsModal() && !observerOwns)
                Post(window, kMessageMouseWheel,
                     static_cast<std::uintptr_t>(static_cast<std::intptr_t>(notches * kWheelDelta)),
                     MakePointParam(x, y - window->PictureTopNow()));
        }
        return;
    case SDL_TEXTINPUT:
        if (CSdlWindow* window = WindowOf(event.text.windowID))
            window->Observe(event);
        return;
    case SDL_SYSWMEVENT:
        // SDL says nothing of its own when another program destroys a window: the X server's
        // notice tells it. The owner ends as on a confirmed close, a loop over the window as on
        // its close box.
        for (CSdlWindow* window : window_system::LiveWindows()) {
            if (!window->IsGone() && IsX11DestroyNotice(event.syswm.msg, window->Sdl())) {
                window->NoteGone();
                Post(window, kMessageWindowGone);
            }
        }
        return;
    default:
        return;
    }
}

} // namespace

namespace window_system {

void PumpEvents(bool runPaints)
{
    if (!VideoStarted())
        return;
    // SDL asks the X server where a moved window's frame is as the event comes in, and the
    // window manager may have destroyed that frame by then.
    CX11ErrorTrap trap(AnySdlWindow());
    const Uint32 wake = WakeEventType();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (wake != 0 && event.type == wake)
            continue;
        Translate(event);
    }
    if (!runPaints)
        return;
    for (CSdlWindow* window : LiveWindows())
        window->PaintIfRequested();
}

} // namespace window_system
