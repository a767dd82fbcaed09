#pragma once
// The joystick reader on the platform's joystick port. Numbers: 0 the first joystick, 1 the
// second, 2 whichever of the two is present first, 3 none (also set after a failed open).
#include "foundation/input/IJoyStick.h"
#include "platform/input/JoystickPort.h"

#include <array>
#include <cstdint>

class CJoyStickDevice : public IJoyStick {
public:
    CJoyStickDevice(int number, int buttonCount);

    int Input() override;
    void Reset() override;
    bool IsPress(int key) override;
    bool IsPush(int key) override;
    const std::uint8_t* GetKeyData() override;
    // Clamped to 0..32.
    void SetButtonCount(int count) override;
    int GetButtonCount() override { return m_ButtonCount; }
    // Stores the number and opens again; the Open result.
    int SelectJoystick(int number) override;
    bool IsOpened() override { return m_Opened; }

    // 0 opened; 1 no joystick at all; 2 the requested one is absent or cannot be read.
    int Open();

    std::uint32_t GetXLow() const { return m_XLow; }
    std::uint32_t GetXHigh() const { return m_XHigh; }
    std::uint32_t GetYLow() const { return m_YLow; }
    std::uint32_t GetYHigh() const { return m_YHigh; }
    int GetNumber() const { return m_Number; }

private:
    using KeyBuffer = std::array<std::uint8_t, 256>;

    CJoystickPort m_Port;
    bool m_Opened = false;
    int m_Id = 0; // port index in use: 0 or 1
    int m_ButtonCount = 2;
    std::uint32_t m_XLow = 0, m_XHigh = 0, m_YLow = 0, m_YHigh = 0;
    int m_Number = 2;
    int m_Index = 0;
    std::array<KeyBuffer, 2> m_Buffers{};
};
