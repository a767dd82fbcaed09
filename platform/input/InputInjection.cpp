#include "platform/input/InputInjection.h"

#include "platform/input/ScanCodeTable.h"

#include <SDL.h>

bool PushKeyEvent(int keyCode, bool down, std::uint32_t windowId)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = windowId;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(ScancodeFromKeyCode(keyCode));
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    return SDL_PushEvent(&event) == 1;
}

static bool PushWindowEvent(Uint8 what, std::uint32_t windowId)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = what;
    return SDL_PushEvent(&event) == 1;
}

bool PushFocusEvent(bool gained, std::uint32_t windowId)
{
    return PushWindowEvent(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST, windowId);
}

bool PushMouseLeaveEvent(std::uint32_t windowId) { return PushWindowEvent(SDL_WINDOWEVENT_LEAVE, windowId); }

bool PushMouseMotion(int x, int y, bool left, bool right, std::uint32_t windowId)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = (left ? SDL_BUTTON_LMASK : 0u) | (right ? SDL_BUTTON_RMASK : 0u);
    return SDL_PushEvent(&event) == 1;
}

bool PushMouseButton(int x, int y, bool isLeft, bool down, std::uint32_t windowId)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = windowId;
    event.button.button = isLeft ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return SDL_PushEvent(&event) == 1;
}

bool PushMouseWheel(int wheelY, bool flipped, std::uint32_t windowId)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = windowId;
    event.wheel.y = wheelY;
    event.wheel.preciseY = static_cast<float>(wheelY);
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return SDL_PushEvent(&event) == 1;
}

void DrainInputEvents()
{
    SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYUP);
    SDL_FlushEvents(SDL_MOUSEMOTION, SDL_MOUSEWHEEL);
    SDL_FlushEvent(SDL_WINDOWEVENT);
}

CVirtualJoystick::CVirtualJoystick(int axes, int buttons)
    : m_Ready(SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0)
{
    if (!m_Ready)
        return;
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, 0);
    if (index < 0)
        return;
    m_Joystick = SDL_JoystickOpen(index);
    if (m_Joystick == nullptr) {
        SDL_JoystickDetachVirtual(index);
        return;
    }
    m_Index = index;
}

CVirtualJoystick::~CVirtualJoystick()
{
    if (m_Joystick != nullptr) {
        auto* joystick = static_cast<SDL_Joystick*>(m_Joystick);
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
