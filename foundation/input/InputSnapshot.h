#pragma once
// One frame's condensed input, built by QInputState::Update. Directions are numeric-keypad
// codes: 8 up, 2 down, 4 left, 6 right, 7 9 1 3 the diagonals, 0 none.
#include <cstdint>

struct QInputSnapshot {
    std::uint8_t m_DecidePushed = 0;
    std::uint8_t m_DecideHeld = 0;
    std::uint8_t m_CancelPushed = 0;
    std::uint8_t m_CancelHeld = 0;
    std::uint8_t m_UpPushed = 0;
    std::uint8_t m_DownPushed = 0;
    std::uint8_t m_LeftPushed = 0;
    std::uint8_t m_RightPushed = 0;
    std::int32_t m_PushedDirection = 0;
    std::uint8_t m_UpHeld = 0;
    std::uint8_t m_DownHeld = 0;
    std::uint8_t m_LeftHeld = 0;
    std::uint8_t m_RightHeld = 0;
    std::int32_t m_HeldDirection = 0;
    std::uint8_t m_MouseMoved = 0;
    std::int32_t m_MouseX = 0; // game-picture pixels
    std::int32_t m_MouseY = 0;
    std::uint8_t m_KeyDecideOrCancelPushed = 0; // from the keys alone
    std::uint8_t m_KeyDecideOrCancelHeld = 0;
    std::int32_t m_Wheel = 0;    // reported step: +1, -1 or 0
    std::int32_t m_RawWheel = 0; // this frame's raw value, kept to detect changes
};
