/*
 * Measures and paces frames. Update takes the time since the last call, or the fixed step, and
 * stores it in a ring of recent frame times. Their running sum, divided by 16, gives the average
 * and the load percentage, and the frame time is published through SetFrameTime and
 * SetNominalFrameTime. Every setting change goes through Reset, which refills the ring with the
 * current frame interval. Without a timer, Update advances by GetFrameTime each call.
 */
#include "core/frame/QFrameRate.h"

#include "foundation/services/FrameTime.h"
#include "foundation/threads/FrameTimer.h"

#include <algorithm>
#include <cstdint>

QFrameRate::QFrameRate()
{
    FrameTimes.fill(FixedFrameTime);
}

QFrameRate::~QFrameRate() = default;

void QFrameRate::CreateTimer()
{
    m_Timer = std::make_unique<CFrameTimer>();
    Reset();
}

void QFrameRate::DestroyTimer()
{
    m_Timer.reset();
}

void QFrameRate::SetFPS(int fps)
{
    if (fps <= 0)
        return;
    // Integer division: 60 fps gives 16 ms. Above 1000 fps the result is 0, which SetInterval
    // raises to 1.
    SetInterval(1000 / fps);
}

void QFrameRate::SetInterval(int ms)
{
    TargetInterval = std::max(ms, 1);
    Reset();
}

void QFrameRate::SetFixedStep(bool fixedStep)
{
    FixedStep = fixedStep;
    Reset();
}

void QFrameRate::SetFixedFrameTime(int ms)
{
    FixedFrameTime = std::max(ms, 1);
    Reset();
}

void QFrameRate::WaitFrame()
{
    if (m_Timer)
        m_Timer->WaitFrame();
}

void QFrameRate::Reset()
{
    const int interval = GetFrameTime();
    if (m_Timer) {
        m_Timer->SetInterval(static_cast<unsigned>(interval));
        m_Timer->Reset();
    }
    LastTime = 0;
    FrameTime = interval;
    AverageTime = interval;
    FrameTimeSum = 16 * interval;
    FrameTimes.fill(interval);
    RingPosition = 0;
    // The frame time as a percentage of the target: a 33 ms frame against 16 gives 206. No LoadCap
    // applies here.
    LoadPercent = interval * 100 / TargetInterval;
    SetFrameTime(FrameTime);
    SetNominalFrameTime(GetFrameTime());
}

void QFrameRate::Update()
{
    const std::uint32_t now = m_Timer ? m_Timer->Elapsed() : static_cast<std::uint32_t>(LastTime) + GetFrameTime();
    if (FixedStep) {
        FrameTime = FixedFrameTime;
    } else {
        // The subtraction is unsigned, so it also holds when the timer wraps. A gap over kStallMs
        // counts as one target interval, so a stall does not swamp the average.
        const std::uint32_t difference = now - static_cast<std::uint32_t>(LastTime);
        FrameTime = difference > kStallMs ? TargetInterval : static_cast<int>(difference);
    }
    LastTime = static_cast<int>(now);

    const int replaced = FrameTimes[static_cast<std::size_t>(RingPosition)];
    FrameTimes[static_cast<std::size_t>(RingPosition)] = FrameTime;
    RingPosition = (RingPosition + 1) % static_cast<int>(FrameTimes.size());
    // A running sum: the new time is added and the one it overwrote is dropped. A ring of 16s (sum
    // 256) taking a 32 gives 272, an average of 17, and a load of 106 against a target of 16.
    FrameTimeSum += FrameTime - replaced;
    AverageTime = FrameTimeSum / 16;
    LoadPercent = std::min(AverageTime * 100 / TargetInterval, LoadCap);
    SetFrameTime(FrameTime);
    SetNominalFrameTime(GetFrameTime());
}
