/*
 * Reads one joystick port into two alternating 256-byte key buffers. Open resolves the number to a
 * port index, sets the axis thresholds and checks one read. Input flips the buffer index on each
 * call and fills the direction and button bytes, so IsPush compares against the buffer from the
 * call before.
 */
#include "foundation/input/JoyStickDevice.h"

#include <algorithm>

CJoyStickDevice::CJoyStickDevice(int number, int buttonCount) : m_Number(number)
{
    SetButtonCount(buttonCount);
    Open();
}

int CJoyStickDevice::Open()
{
    m_Opened = false;
    if (m_Number == 3)
        return 2;
    // With no port at all the number is kept, unlike the absent cases below, which set it to 3.
    if (m_Port.Count() == 0)
        return 1;
    switch (m_Number) {
    case 0:
    case 1:
        if (!m_Port.Exists(m_Number)) {
            // Marks the number as none, so a later Open returns 2 at once.
            m_Number = 3;
            return 2;
        }
        m_Id = m_Number;
        break;
    case 2:
        if (m_Port.Exists(0)) {
            m_Id = 0;
        } else if (m_Port.Exists(1)) {
            m_Id = 1;
        } else {
            m_Number = 3;
            return 2;
        }
        break;
    default:
        m_Number = 3;
        return 2;
    }
    // Thirds of the axis range: the middle third is the rest position.
    constexpr std::uint32_t lo = CJoystickPort::kAxisMin, hi = CJoystickPort::kAxisMax;
    // For example, with an axis range of 0..65535 the low threshold is 21845 and the high one
    // 43690, so a reading of 30000 counts as centred.
    m_XLow = (hi + 2 * lo) / 3;
    m_XHigh = (lo + 2 * hi) / 3;
    m_YLow = (hi + 2 * lo) / 3;
    m_YHigh = (lo + 2 * hi) / 3;
    JoystickReading reading;
    if (!m_Port.Open(m_Id) || !m_Port.Read(reading))
        return 2;
    m_Opened = true;
    Reset();
    return 0;
}

int CJoyStickDevice::Input()
{
    if (!m_Opened)
        return 1;
    m_Index ^= 1;
    KeyBuffer& keys = m_Buffers[m_Index];
    JoystickReading reading;
    if (!m_Port.Read(reading)) {
        // Nothing pressed: the switched-to buffer holds the frame before last, which would
        // replay old buttons as new pushes every other frame while the read keeps failing.
        keys.fill(0);
        return 2;
    }
    // Only the low 16 bits of each axis are compared.
    const std::uint32_t x = reading.x & 0xFFFF;
    const std::uint32_t y = reading.y & 0xFFFF;
    // Each byte is written as 1 or 0, which is why IsPress tests for nonzero rather than bit 7.
    keys[kJoyUp] = y < m_YLow;
    keys[kJoyDown] = y > m_YHigh;
    keys[kJoyLeft] = x < m_XLow;
    keys[kJoyRight] = x > m_XHigh;
    // Bytes of buttons from m_ButtonCount upward are not written here.
    for (int n = 0; n < m_ButtonCount; ++n)
        keys[kJoyButton0 + n] = (reading.buttons >> n) & 1;
    return 0;
}

void CJoyStickDevice::Reset()
{
    for (KeyBuffer& buffer : m_Buffers)
        buffer.fill(0);
}

// Keys outside 0..255 read as not pressed.
bool CJoyStickDevice::IsPress(int key) { return key >= 0 && key < 256 && m_Buffers[m_Index][key] != 0; }

bool CJoyStickDevice::IsPush(int key)
{
    return key >= 0 && key < 256 && m_Buffers[m_Index][key] != 0 && m_Buffers[m_Index ^ 1][key] == 0;
}

const std::uint8_t* CJoyStickDevice::GetKeyData() { return m_Buffers[m_Index].data(); }

void CJoyStickDevice::SetButtonCount(int count) { m_ButtonCount = std::clamp(count, 0, kMaxJoyStickButtons); }

int CJoyStickDevice::SelectJoystick(int number)
{
    m_Number = number;
    return Open();
}
