/*
 * Counts users of an SDL event watch that forwards key, mouse and window events to the keyboard
 * and mouse devices. The first AcquireInputFeed starts the event subsystem, resets both devices
 * and installs WatchInput. The last ReleaseInputFeed removes the watch, then quits the subsystem.
 * g_WindowId, set on its own and read atomically inside the watch, decides whose events pass.
 */
#include "platform/input/InputFeed.h"

#include "platform/input/KeyboardDevice.h"
#include "platform/input/MouseDevice.h"
#include "platform/input/ScanCodeTable.h"

#include <SDL.h>

#include <atomic>
#include <mutex>

namespace {

std::mutex g_FeedLock;  // guards g_Users and the watch
int g_Users = 0;
// Atomic because the watch reads it without taking g_FeedLock.
std::atomic<std::uint32_t> g_WindowId{0};

bool TakesWindow(std::uint32_t windowId)
{
    std::uint32_t wanted = g_WindowId.load();
    // Example: with wanted 5, events of window 5 or of no window (0) pass, and window 7's are
    // dropped; with wanted 0 every event passes.
    return wanted == 0 || windowId == 0 || windowId == wanted;
}

void SeedHeldKeys(CKeyboardDevice& keyboard)
{
    // One byte per engine code, 0x80 for each key SDL reports held now; scancodes without an
    // engine code (0) are skipped.
    std::array<std::uint8_t, kKeyCodeCount> held{};
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int sc = 0; state != nullptr && sc < count; ++sc) {
        if (state[sc] == 0)
            continue;
        if (int code = KeyCodeFromScancode(sc); code != 0)
            held[static_cast<std::size_t>(code)] = 0x80;
    }
    keyboard.OnFocusGained(held);
}

int SDLCALL WatchInput(void*, SDL_Event* event)
{
    switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // An unmapped scancode gives code 0, which the keyboard device's OnKey ignores.
        if (TakesWindow(event->key.windowID))
            GetKeyboardDevice().OnKey(KeyCodeFromScancode(event->key.keysym.scancode),
                                      event->type == SDL_KEYDOWN);
        break;
    case SDL_MOUSEMOTION:
        if (TakesWindow(event->motion.windowID))
            GetMouseDevice().OnMotion(event->motion.x, event->motion.y,
                                      (event->motion.state & SDL_BUTTON_LMASK) != 0,
                                      (event->motion.state & SDL_BUTTON_RMASK) != 0);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Only the left and right buttons reach the mouse device; other buttons stop here.
        if (TakesWindow(event->button.windowID)
            && (event->button.button == SDL_BUTTON_LEFT || event->button.button == SDL_BUTTON_RIGHT))
            GetMouseDevice().OnButton(event->button.x, event->button.y,
                                      event->button.button == SDL_BUTTON_LEFT,
                                      event->type == SDL_MOUSEBUTTONDOWN);
        break;
    case SDL_MOUSEWHEEL:
        if (TakesWindow(event->wheel.windowID)) {
            int y = event->wheel.y;
            // Negating a flipped device's value makes the same physical turn give the same sign
            // either way.
            if (event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                y = -y;
            GetMouseDevice().OnWheel(y);
        }
        break;
    case SDL_WINDOWEVENT:
        if (!TakesWindow(event->window.windowID))
            break;
        switch (event->window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            GetKeyboardDevice().OnFocusLost();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SeedHeldKeys(GetKeyboardDevice());
            break;
        case SDL_WINDOWEVENT_LEAVE:
            GetMouseDevice().OnLeave();
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    // SDL ignores an event watch's return value, and the event stays queued either way.
    return 1;
}

} // namespace

bool AcquireInputFeed()
{
    std::lock_guard lock(g_FeedLock);
    if (g_Users == 0) {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
            return false;
        GetKeyboardDevice().Reset();
        GetMouseDevice().Reset();
        SDL_AddEventWatch(WatchInput, nullptr);
    }
    ++g_Users;
    return true;
}

void ReleaseInputFeed()
{
    std::lock_guard lock(g_FeedLock);
    if (g_Users == 0)
        return;
    if (--g_Users == 0) {
        // The watch is removed before the subsystem quits, so it is not called during shutdown.
        SDL_DelEventWatch(WatchInput, nullptr);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
}

bool IsInputFeedActive()
{
    std::lock_guard lock(g_FeedLock);
    return g_Users > 0;
}

void SetInputWindowId(std::uint32_t windowId) { g_WindowId.store(windowId); }

std::uint32_t GetInputWindowId() { return g_WindowId.load(); }
