#pragma once
// The keyboard as the engine reads it: one byte per engine key code (KeyCodes.h), 0x80 while
// held, written from key events by the input feed. The device counts as acquired while the
// game window has keyboard focus; losing focus clears the array, gaining it seeds the array
// with the keys already held.
#include "platform/input/KeyCodes.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <span>

class CKeyboardDevice {
public:
    // Whether the game window has keyboard focus (true until a focus-lost event).
    bool HasFocus();
    // Copies the array when the window has focus; false (keys untouched) otherwise.
    bool Read(std::span<std::uint8_t, kKeyCodeCount> keys);

    // Written by the input feed.
    void OnKey(int keyCode, bool down);
    void OnFocusLost();
    void OnFocusGained(std::span<const std::uint8_t, kKeyCodeCount> held);
    // Focus on, no key held.
    void Reset();

private:
    std::mutex m_Lock;
    bool m_Focus = true;
    std::array<std::uint8_t, kKeyCodeCount> m_Keys{};
};

// The process's one keyboard.
CKeyboardDevice& GetKeyboardDevice();
