#pragma once
// The keyboard key device. Its codes are the engine's keyboard codes (platform/keys/KeyCodes.h)
// and a key counts as pressed while bit 7 of its byte is set. It hooks the game window: key
// messages write the platform's keyboard array, focus messages acquire and lose it. Without
// focus the buffer reads empty.
#include "foundation/input/KeyStateBase.h"
#include "foundation/window/WindowHook.h"

#include <memory>

// What all keyboards share: the platform's input devices. Made by the first CDirectInput and
// destroyed by the last.
class CDirectInputBase {
public:
    CDirectInputBase();
    ~CDirectInputBase();
    CDirectInputBase(const CDirectInputBase&) = delete;
    CDirectInputBase& operator=(const CDirectInputBase&) = delete;

    // Whether the input devices started.
    bool HasInterface() const { return m_HasInterface; }

private:
    bool m_HasInterface = false;
};

class CDirectInput : public CKeyStateBase, public IWindowHook {
public:
    // Hooks the calling thread's application window (nothing without one; tests hand the
    // messages to OnMessage themselves).
    CDirectInput();
    ~CDirectInput() override;

    // 0 read; 1 not read (no device, or the window lost focus: the buffer is cleared).
    int GetKeyState() override;
    bool IsPress(int key) override;
    bool IsPush(int key) override;
    // Key down/up, focus gained/lost, application activated; always 0 (not handled).
    std::int32_t OnMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t lParam) override;

    bool HasDevice() const { return m_HasDevice; }
    bool IsAcquired() const { return m_Acquired; }

    // Logged when the input devices cannot start, and when a keyboard is made without them.
    static constexpr const char* kInitializeFailed = "DirectInputが初期化できない";
    static constexpr const char* kNoInterface = "CDirectInput ICDirectInput initialize error?";

private:
    bool Acquire();

    bool m_HasDevice = false;
    bool m_Acquired = false;
};
