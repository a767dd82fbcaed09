#pragma once
// The keyboard as the engine reads it: one byte per engine key code (KeyCodes.h), 0x80 while
// held, written from the game window's key messages. A key pressed and released between two
// reads still reads 0x80 once (PressLatch.h). The device counts as acquired while the window
// has keyboard focus; losing focus clears the array, gaining it seeds the array with the keys
// already held.
#include "platform/keys/KeyCodes.h"
#include "platform/input/PressLatch.h"

#include <cstdint>
#include <mutex>
#include <span>

class CKeyboardDevice {
public:
    // Whether the game window has keyboard focus (true until focus is lost).
    bool HasFocus();
    // Copies the array when the window has focus and ends the read's look (taps it showed are
    // spent); false (keys untouched) otherwise. The game reads it once a frame.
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
    CPressLatch<kKeyCodeCount> m_Keys;
};

// The process's one keyboard.
CKeyboardDevice& GetKeyboardDevice();
