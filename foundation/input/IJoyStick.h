#pragma once
// A joystick reader with its own two 256-byte key buffers (same pressed/pushed rules as
// CKeyStateBase). Key codes: 0 up, 1 down, 2 left, 3 right, 4 + n button n.
#include <cstdint>

enum : int { kJoyUp = 0, kJoyDown = 1, kJoyLeft = 2, kJoyRight = 3, kJoyButton0 = 4 };

class IJoyStick {
public:
    // 0 read, 1 not opened, 2 read failed.
    virtual int Input() = 0;
    // Clears both buffers.
    virtual void Reset() = 0;
    virtual bool IsPress(int key) = 0;
    virtual bool IsPush(int key) = 0;
    virtual const std::uint8_t* GetKeyData() = 0;
    virtual void SetButtonCount(int count) = 0;
    virtual int GetButtonCount() = 0;
    virtual int SelectJoystick(int number) = 0;
    virtual bool IsOpened() = 0;
    virtual ~IJoyStick() = default;
};

// Buttons a joystick can report: one bit each in a 32-bit word.
inline constexpr int kMaxJoyStickButtons = 32;
