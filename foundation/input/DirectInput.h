#pragma once
// The keyboard key device. Its codes are the engine's keyboard codes (platform/input/KeyCodes.h)
// and a key counts as pressed while bit 7 of its byte is set. The platform keyboard is
// "acquired" while the game window has keyboard focus; without it the buffer reads empty.
#include "foundation/input/KeyStateBase.h"

#include <memory>

// What all keyboards share: the platform's input feed. Made by the first CDirectInput and
// destroyed by the last.
class CDirectInputBase {
public:
    CDirectInputBase();
    ~CDirectInputBase();
    CDirectInputBase(const CDirectInputBase&) = delete;
    CDirectInputBase& operator=(const CDirectInputBase&) = delete;

    // Whether the input feed runs.
    bool HasInterface() const { return m_HasInterface; }

private:
    bool m_HasInterface = false;
};

class CDirectInput : public CKeyStateBase {
public:
    CDirectInput();
    ~CDirectInput() override;

    // 0 read; 1 not read (no device, or the window lost focus: the buffer is cleared).
    int GetKeyState() override;
    bool IsPress(int key) override;
    bool IsPush(int key) override;

    bool HasDevice() const { return m_HasDevice; }
    bool IsAcquired() const { return m_Acquired; }

    // Logged when the input feed cannot start, and when a keyboard is made without it.
    static constexpr const char* kInitializeFailed = "DirectInputが初期化できない";
    static constexpr const char* kNoInterface = "CDirectInput ICDirectInput initialize error?";

private:
    bool Acquire();

    bool m_HasDevice = false;
    bool m_Acquired = false;
};
