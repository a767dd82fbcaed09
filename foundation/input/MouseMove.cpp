/*
 * MakeMouseMove fixes the step count and the easing sum once. Each StepMouseMove call then
 * advances the move's counters, first through the linear steps and then through the easing frames.
 */
#include "foundation/input/MouseMove.h"

#include <algorithm>
#include <cmath>

QMouseMove MakeMouseMove(int startX, int startY, int x, int y, int speed, int easingFrames)
{
    QMouseMove move;
    move.m_StartX = startX;
    move.m_StartY = startY;
    move.m_TargetX = x;
    move.m_TargetY = y;

    const double dx = static_cast<double>(std::int64_t{x} - startX);
    const double dy = static_cast<double>(std::int64_t{y} - startY);
    std::int32_t steps = 2;
    if (speed > 0) {
        // A distance of 100 at speed 30 gives trunc(100 / 30 + 1) = 4 steps, so 2 linear frames.
        const double v = std::trunc(std::sqrt(dx * dx + dy * dy) / speed + 1.0);
        if (std::isfinite(v) && v < 2147483648.0)
            steps = std::max<std::int32_t>(2, static_cast<std::int32_t>(v));
    }
    move.m_StepCount = steps;

    const std::int64_t e = std::clamp(easingFrames, 0, kMaxEasingFrames);
    move.m_EasingFrames = static_cast<std::int32_t>(e);
    move.m_EasingSum = static_cast<std::int32_t>(e * (e + 1) / 2);
    move.m_EasingRemainder = move.m_EasingSum;
    return move;
}

bool StepMouseMove(QMouseMove& move, int& x, int& y)
{
    const std::int64_t sx = move.m_StartX, sy = move.m_StartY;
    const std::int64_t tx = move.m_TargetX, ty = move.m_TargetY;
    const std::int64_t count = move.m_StepCount;
    if (move.m_LinearStep < move.m_StepCount - 2) {
        ++move.m_LinearStep;
        // Step k of count places the cursor at start + distance × k / count; with 4 steps, the two
        // linear frames reach a quarter and a half of the way.
        x = static_cast<int>(sx + (tx - sx) * move.m_LinearStep / count);
        y = static_cast<int>(sy + (ty - sy) * move.m_LinearStep / count);
        return true;
    }
    if (move.m_EasingStep < move.m_EasingFrames) {
        // The remainder drops by e, e - 1, …, 1 and reaches 0 on the last frame. With 3 frames the
        // sum is 6, and the cursor stands at 3/6, 1/6 and 0 of the two-step distance from the
        // target.
        move.m_EasingRemainder -= move.m_EasingFrames - move.m_EasingStep;
        const std::int64_t remainder = move.m_EasingRemainder;
        const std::int64_t sum = move.m_EasingSum;
        x = static_cast<int>(tx + ((sx - tx) * 2 / count) * remainder / sum);
        y = static_cast<int>(ty + ((sy - ty) * 2 / count) * remainder / sum);
        ++move.m_EasingStep;
        return true;
    }
    return false;
}
