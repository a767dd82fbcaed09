/*
 * Wraps one SDL joystick. The constructor takes a reference on SDL's joystick subsystem, Open
 * chooses a device by index, and Read refreshes SDL's joystick state and converts the first two
 * axes and up to 32 buttons into a JoystickReading.
 */
#include "platform/input/JoystickPort.h"

#include <SDL.h>

#include <algorithm>

CJoystickPort::CJoystickPort() : m_Ready(SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {}

CJoystickPort::~CJoystickPort()
{
    if (m_Joystick != nullptr)
        SDL_JoystickClose(static_cast<SDL_Joystick*>(m_Joystick));
    if (m_Ready)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

int CJoystickPort::Count() const
{
    if (!m_Ready)
        return 0;
    // SDL_NumJoysticks returns a negative code on error; clamping turns that into none.
    return std::max(0, SDL_NumJoysticks());
}

bool CJoystickPort::Exists(int index) const { return index >= 0 && index < Count(); }

bool CJoystickPort::Open(int index)
{
    if (m_Joystick != nullptr) {
        SDL_JoystickClose(static_cast<SDL_Joystick*>(m_Joystick));
        m_Joystick = nullptr;
    }
    if (!Exists(index))
        return false;
    m_Joystick = SDL_JoystickOpen(index);
    return m_Joystick != nullptr;
}

bool CJoystickPort::Read(JoystickReading& reading)
{
    auto* joystick = static_cast<SDL_Joystick*>(m_Joystick);
    if (joystick == nullptr)
        return false;
    // Refreshes the open joysticks' state now, so the values read below are current.
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(joystick))
        return false;
    auto axis = [joystick](int n) -> std::uint32_t {
        if (n >= SDL_JoystickNumAxes(joystick))
            return 32768;
        return static_cast<std::uint32_t>(SDL_JoystickGetAxis(joystick, n) + 32768);
    };
    reading.x = axis(0);
    reading.y = axis(1);
    reading.buttons = 0;
    // Capped at 32 so that 1u << n stays within the 32-bit word.
    int buttons = std::min(32, SDL_JoystickNumButtons(joystick));
    for (int n = 0; n < buttons; ++n)
        if (SDL_JoystickGetButton(joystick, n) != 0)
            reading.buttons |= 1u << n;
    return true;
}
