#pragma once
// A scripted cursor move: linear steps towards the target, then easing frames that cover the
// last two steps' distance with falling speed and end on the target.
#include <cstdint>

struct QMouseMove {
    std::int32_t m_StartX = 0;
    std::int32_t m_StartY = 0;
    std::int32_t m_TargetX = 0;
    std::int32_t m_TargetY = 0;
    std::int32_t m_LinearStep = 0;
    std::int32_t m_StepCount = 2;
    std::int32_t m_EasingStep = 0;
    std::int32_t m_EasingSum = 0;
    std::int32_t m_EasingRemainder = 0;
    std::int32_t m_EasingFrames = 0;
};

// Largest number of easing frames; more are taken as this many.
inline constexpr int kMaxEasingFrames = 10000;

// A move from (startX, startY) to (x, y). Step count: max(2, trunc(distance / speed + 1)),
// and 2 when speed is not positive or that value is not finite or not below 2^31.
QMouseMove MakeMouseMove(int startX, int startY, int x, int y, int speed, int easingFrames);

// One frame of a move. True with the cursor position to set; false when the move is over (the
// caller removes it, and that frame moves nothing).
bool StepMouseMove(QMouseMove& move, int& x, int& y);
