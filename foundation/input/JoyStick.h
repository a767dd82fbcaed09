#pragma once
// The joystick key device. It makes its reader on the first read (and again after
// SelectJoystick) and forwards the key questions to it; without a reader nothing is pressed.
#include "foundation/input/IJoyStick.h"
#include "foundation/input/KeyStateBase.h"

#include <memory>

class CJoyStick : public CKeyStateBase {
public:
    CJoyStick() = default;

    // The reader's Input result (0 read, 1 not opened, 2 read failed), or -1 when no reader
    // could be made (the failure is logged once).
    int GetKeyState() override;
    bool IsPress(int key) override;
    bool IsPush(int key) override;
    const std::uint8_t* GetKeyData() override;

    virtual void Reset();
    // Clamped to 0..32.
    virtual void SetButtonCount(int count);
    virtual int GetButtonCount();
    // 0 first, 1 second, 2 whichever is present first, 3 none. Drops the reader.
    virtual void SelectJoystick(int number);

    static constexpr const char* kCreateFailed = "CJoyStick::GetKeyState IJoyStickの生成に失敗";
    static constexpr const char* kInitFailed = "CJoyStick::GetKeyState IJoyStickの初期化に失敗";

private:
    int m_ButtonCount = 2;
    int m_Number = 2;
    std::unique_ptr<IJoyStick> m_JoyStick;
    bool m_FailureLogged = false; // a reader that could not be made is logged once per selection
};
