/*
 * Builds synthetic SDL events for a window and pushes them into SDL's queue. It also wraps an SDL
 * virtual joystick. Each Push function looks up the window's SDL id, fills only the fields its
 * event type needs, and returns false without pushing when that id is 0. Key events carry modifier
 * bits kept in one process-wide atomic across calls, so Shift pushed down and then a letter gives
 * the letter with KMOD_LSHIFT set. CVirtualJoystick attaches a virtual controller in its
 * constructor and detaches it in its destructor.
 */
#include "platform/input/InputInjection.h"

#include "platform/keys/ScanCodeTable.h"
#include "platform/window/SdlWindow.h"

#include <SDL.h>

#include <atomic>

namespace {

// 0 when the window has no SDL window.
Uint32 WindowId(WindowHandle window)
{
    SDL_Window* sdl = window != nullptr ? GetSdlWindow(window) : nullptr;
    return sdl != nullptr ? SDL_GetWindowID(sdl) : 0;
}

// SDL_PushEvent returns 1 when queued, 0 when a filter dropped it and a negative value on error;
// only 1 counts as pushed.
bool Push(SDL_Event& event) { return SDL_PushEvent(&event) == 1; }

Uint16 ModifierOf(SDL_Scancode scancode)
{
    switch (scancode) {
    case SDL_SCANCODE_LSHIFT: return KMOD_LSHIFT;
    case SDL_SCANCODE_RSHIFT: return KMOD_RSHIFT;
    case SDL_SCANCODE_LCTRL: return KMOD_LCTRL;
    case SDL_SCANCODE_RCTRL: return KMOD_RCTRL;
    case SDL_SCANCODE_LALT: return KMOD_LALT;
    case SDL_SCANCODE_RALT: return KMOD_RALT;
    default: return 0;
    }
}

} // namespace

bool PushKeyEvent(WindowHandle window, int keyCode, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = WindowId(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(ScancodeFromKeyCode(keyCode));
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    // The modifiers held by the keys pushed so far, as a keyboard's events carry them.
    static std::atomic<Uint16> held{0};
    const Uint16 modifier = ModifierOf(event.key.keysym.scancode);
    // fetch_or and fetch_and return the old bits, so OR-ing or AND-ing again gives the new state.
    // Example: LSHIFT down from 0 gives mod KMOD_LSHIFT; an A down then gets KMOD_LSHIFT; LSHIFT
    // up clears that bit and reports what remains.
    const auto others = static_cast<Uint16>(~modifier);
    event.key.keysym.mod = down ? static_cast<Uint16>(held.fetch_or(modifier) | modifier)
                                : static_cast<Uint16>(held.fetch_and(others) & others);
    return event.key.windowID != 0 && Push(event);
}

bool PushFocusEvent(WindowHandle window, bool gained)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowId(window);
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return event.window.windowID != 0 && Push(event);
}

bool PushMouseMotion(WindowHandle window, int x, int y, bool left, bool right)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId(window);
    event.motion.x = x;
    event.motion.y = y;
    // Only the left and right masks are ever set, so other buttons never appear held.
    event.motion.state = (left ? SDL_BUTTON_LMASK : 0u) | (right ? SDL_BUTTON_RMASK : 0u);
    return event.motion.windowID != 0 && Push(event);
}

bool PushMouseButton(WindowHandle window, int x, int y, bool isLeft, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = WindowId(window);
    event.button.button = isLeft ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Each pushed press is reported as a single click.
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event.button.windowID != 0 && Push(event);
}

bool PushMouseWheel(WindowHandle window, int wheelY, bool flipped)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = WindowId(window);
    event.wheel.y = wheelY;
    // preciseY mirrors the whole steps, so readers of either field see the same turn.
    event.wheel.preciseY = static_cast<float>(wheelY);
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return event.wheel.windowID != 0 && Push(event);
}

CVirtualJoystick::CVirtualJoystick(int axes, int buttons)
    : m_Ready(SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0)
{
    if (!m_Ready)
        return;
    // A game-controller type with no hats; the result is a device index, negative on failure.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, 0);
    if (index < 0)
        return;
    m_Joystick = SDL_JoystickOpen(index);
    if (m_Joystick == nullptr) {
        // Open failed, so the device is detached at once and m_Index stays -1, making IsAttached
        // false.
        SDL_JoystickDetachVirtual(index);
        return;
    }
    m_Index = index;
}

CVirtualJoystick::~CVirtualJoystick()
{
    if (m_Joystick != nullptr) {
        auto* joystick = static_cast<SDL_Joystick*>(m_Joystick);
        // The instance id is read before closing, while the handle is still valid.
        SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        // Device indices move when others detach; find ours by its instance id.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
    }
    if (m_Ready)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void CVirtualJoystick::SetAxis(int axis, int value)
{
    if (m_Joystick != nullptr)
        SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(m_Joystick), axis, static_cast<Sint16>(value));
}

void CVirtualJoystick::SetButton(int button, bool down)
{
    if (m_Joystick != nullptr)
        SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(m_Joystick), button, down ? 1 : 0);
}
