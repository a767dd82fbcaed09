#pragma once
// Pushes input into SDL's event queue as a real device would (SDL_PushEvent), so headless
// runs and tests drive the input feed without a keyboard or mouse. Positions are window
// pixels; window id 0 means no particular window. Each returns false when SDL refused the event.
#include <cstdint>

bool PushKeyEvent(int keyCode, bool down, std::uint32_t windowId = 0);
bool PushFocusEvent(bool gained, std::uint32_t windowId = 0);
bool PushMouseLeaveEvent(std::uint32_t windowId = 0);
bool PushMouseMotion(int x, int y, bool left, bool right, std::uint32_t windowId = 0);
bool PushMouseButton(int x, int y, bool isLeft, bool down, std::uint32_t windowId = 0);
// wheelY > 0 turns away from the user; flipped marks a natural-scrolling device.
bool PushMouseWheel(int wheelY, bool flipped = false, std::uint32_t windowId = 0);
// Removes every input event still queued (the feed has seen them already).
void DrainInputEvents();

// A virtual joystick attached for the object's lifetime (SDL's virtual joystick driver).
class CVirtualJoystick {
public:
    CVirtualJoystick(int axes, int buttons);
    ~CVirtualJoystick();
    CVirtualJoystick(const CVirtualJoystick&) = delete;
    CVirtualJoystick& operator=(const CVirtualJoystick&) = delete;

    bool IsAttached() const { return m_Index >= 0; }
    // Raw SDL axis value, -32768..32767.
    void SetAxis(int axis, int value);
    void SetButton(int button, bool down);

private:
    bool m_Ready = false;
    int m_Index = -1;
    void* m_Joystick = nullptr; // SDL_Joystick*, held open so values can be set
};
