/*
 * Keeps one start time from the engine clock; elapsed time is now minus that time.
 */
#include "foundation/threads/TickTimer.h"

#include "platform/clock/Clock.h"

CTickTimer::CTickTimer() : m_StartTime(ClockNowMs()) {}

std::uint32_t CTickTimer::Reset()
{
    m_StartTime = ClockNowMs();
    return m_StartTime;
}

std::uint32_t CTickTimer::GetElapsed() const
{
    return ClockNowMs() - m_StartTime;  // unsigned: right across the clock's wrap
}
