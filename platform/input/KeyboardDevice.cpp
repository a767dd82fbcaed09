#include "platform/input/KeyboardDevice.h"

#include "platform/input/ScanCodeTable.h"

#include <SDL.h>

#include <algorithm>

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
    std::copy(m_Keys.begin(), m_Keys.end(), keys.begin());
    return true;
}

void CKeyboardDevice::OnKey(int keyCode, bool down)
{
    if (keyCode <= 0 || keyCode >= kKeyCodeCount)
        return;
    std::lock_guard lock(m_Lock);
    m_Keys[static_cast<std::size_t>(keyCode)] = down ? 0x80 : 0;
}

void CKeyboardDevice::OnFocusLost()
{
    std::lock_guard lock(m_Lock);
    m_Focus = false;
    m_Keys.fill(0);
}

void CKeyboardDevice::OnFocusGained()
{
    std::array<std::uint8_t, kKeyCodeCount> held{};
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int sc = 0; state != nullptr && sc < count; ++sc)
        if (state[sc] != 0)
            if (int code = KeyCodeFromScancode(sc); code != 0)
                held[static_cast<std::size_t>(code)] = 0x80;
    std::lock_guard lock(m_Lock);
    m_Focus = true;
    m_Keys = held;
}

void CKeyboardDevice::Reset()
{
    std::lock_guard lock(m_Lock);
    m_Focus = true;
    m_Keys.fill(0);
}

CKeyboardDevice& GetKeyboardDevice()
{
    static CKeyboardDevice device;
    return device;
}
