/*
 * Makes the joystick reader lazily, on the first GetKeyState after construction or after
 * SelectJoystick, and forwards key queries to it. Queries answer false or null while there is no
 * reader.
 */
#include "foundation/input/JoyStick.h"

#include "foundation/input/JoyStickDevice.h"
#include "foundation/log/ErrorLog.h"

#include <algorithm>

int CJoyStick::GetKeyState()
{
    if (m_JoyStick)
        return m_JoyStick->Input();

    int result = 0;
    // Number 3 and out-of-range numbers never make a reader, so every call comes back here and
    // returns -1, and only the first one logs.
    if (m_Number == 3) {
        result = 2;
    } else if (m_Number < 0 || m_Number > 2) {
        result = 1;
    } else {
        auto device = std::make_unique<CJoyStickDevice>(m_Number, m_ButtonCount);
        // A successful open returns 0 without calling Input, so the reader's buffers are still
        // clear that frame and nothing reads as pressed.
        result = device->IsOpened() ? 0 : 2;
        // Held even when it did not open, so its failure is logged only this once.
        m_JoyStick = std::move(device);
    }
    if (result == 0)
        return 0;
    if (!m_FailureLogged) {
        m_FailureLogged = true;
        g_ErrorLog.Printf("JoyStick Number %d", m_Number + 1);
        g_ErrorLog.Write(result == 1 ? kCreateFailed : kInitFailed);
    }
    return -1;
}

bool CJoyStick::IsPress(int key) { return m_JoyStick && m_JoyStick->IsPress(key); }

bool CJoyStick::IsPush(int key) { return m_JoyStick && m_JoyStick->IsPush(key); }

const std::uint8_t* CJoyStick::GetKeyData() { return m_JoyStick ? m_JoyStick->GetKeyData() : nullptr; }

void CJoyStick::Reset()
{
    if (m_JoyStick)
        m_JoyStick->Reset();
}

void CJoyStick::SetButtonCount(int count)
{
    // For example, 40 becomes 32 and -1 becomes 0; a live reader gets the clamped count.
    m_ButtonCount = std::clamp(count, 0, kMaxJoyStickButtons);
    if (m_JoyStick)
        m_JoyStick->SetButtonCount(m_ButtonCount);
}

int CJoyStick::GetButtonCount() { return m_ButtonCount; }

void CJoyStick::SelectJoystick(int number)
{
    m_Number = number;
    m_JoyStick.reset();
    m_FailureLogged = false;
}
