#pragma once
// The keyboard as the engine reads it: one byte per engine key code (KeyCodes.h), 0x80 while
// held, written from the game window's key messages. The device counts as acquired while the
// window has keyboard focus; losing focus clears the array, gaining it seeds the array with the
// keys already held.
#include "platform/input/KeyCodes.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <span>

class CKeyboardDevice {
public:
    // Whether the game window has keyboard focus (true until focus is lost).
    bool HasFocus();
    // Copies the array when the window has focus; false (keys untouched) otherwise.
    bool Read(std::span<std::uint8_t, kKeyCodeCount> keys);

    void OnKey(int keyCode, bool down);
    void OnFocusLost();
    // Focus back: the array becomes the keys SDL knows to be held now.
    void OnFocusGained();
    // Focus on, no key held.
    void Reset();

private:
    std::mutex m_Lock;
    bool m_Focus = true;
    std::array<std::uint8_t, kKeyCodeCount> m_Keys{};
};

// The process's one keyboard.
CKeyboardDevice& GetKeyboardDevice();
