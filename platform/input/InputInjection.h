#pragma once
// Pushes input for a window into SDL's event queue as a real device would (SDL_PushEvent),
// so headless runs and tests drive the window's pump without a keyboard or mouse. Positions
// are window pixels (menu band included); key events carry the modifiers (Shift, Ctrl, Alt) that
// the keys pushed so far hold down. Each returns false when SDL refused the event or
// the window has no SDL window.
#include "platform/window/WindowMessage.h"

bool PushKeyEvent(WindowHandle window, int keyCode, bool down);
bool PushFocusEvent(WindowHandle window, bool gained);
bool PushMouseMotion(WindowHandle window, int x, int y, bool left, bool right);
bool PushMouseButton(WindowHandle window, int x, int y, bool isLeft, bool down);
// wheelY > 0 turns away from the user; flipped marks a natural-scrolling device.
bool PushMouseWheel(WindowHandle window, int wheelY, bool flipped = false);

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
