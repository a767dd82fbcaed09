/*
 * Keeps the engine's keyboard array behind one mutex. OnKey feeds a CPressLatch, Read copies what
 * the current look shows and ends that look, and focus changes clear or reseed the latch. The held
 * set for regained focus is built from SDL's state before locking.
 */
#include "platform/input/KeyboardDevice.h"

#include "platform/keys/ScanCodeTable.h"

#include <SDL.h>

bool CKeyboardDevice::HasFocus()
{
    std::lock_guard lock(m_Lock);
    return m_Focus;
}

bool CKeyboardDevice::Read(std::span<std::uint8_t, kKeyCodeCount> keys)
{
    std::lock_guard lock(m_Lock);
    if (!m_Focus)
        return false;
    for (std::size_t code = 0; code < keys.size(); ++code)
        keys[code] = m_Keys.IsDown(code) ? 0x80 : 0;
    m_Keys.EndLook();
    return true;
}

void CKeyboardDevice::OnKey(int keyCode, bool down)
{
    // Code 0 means no engine code; it is dropped before the lock is taken.
    if (keyCode <= 0 || keyCode >= kKeyCodeCount)
        return;
    std::lock_guard lock(m_Lock);
    m_Keys.OnKey(static_cast<std::size_t>(keyCode), down);
}

void CKeyboardDevice::OnFocusLost()
{
    std::lock_guard lock(m_Lock);
    m_Focus = false;
    m_Keys.Clear();
}

void CKeyboardDevice::OnFocusGained()
{
    CPressLatch<kKeyCodeCount> held;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int sc = 0; state != nullptr && sc < count; ++sc)
        if (state[sc] != 0)
            if (int code = KeyCodeFromScancode(sc); code != 0)
                held.SetHeld(static_cast<std::size_t>(code));
    std::lock_guard lock(m_Lock);
    m_Focus = true;
    m_Keys = held;
}

void CKeyboardDevice::Reset()
{
    std::lock_guard lock(m_Lock);
    m_Focus = true;
    m_Keys.Clear();
}

CKeyboardDevice& GetKeyboardDevice()
{
    static CKeyboardDevice device;
    return device;
}
