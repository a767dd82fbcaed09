#include "foundation/threads/FrameTimer.h"

#include "platform/clock/Clock.h"

CFrameTimer::CFrameTimer()
{
    SetFPS(60);
}

void CFrameTimer::SetFPS(unsigned fps)
{
    m_FrameRate = fps;
    if (fps == 0)
        return;
    m_Accumulator = 0;
    m_Step = 65536000u / fps;  // 1000 ms in 16.16
    m_LastFrameTime = m_MarkTime = ClockNowMs();
}

void CFrameTimer::SetInterval(unsigned ms)
{
    if (ms == 0)
        ms = 1;
    if (ms > 0xFFFFu)
        ms = 0xFFFFu;  // the 16.16 step holds at most 65535 ms
    m_Step = ms << 16;
    m_Accumulator = 0;
    m_FrameRate = 1000u / ms;
    m_LastFrameTime = m_MarkTime = ClockNowMs();
}

std::uint32_t CFrameTimer::WaitFrame()
{
    std::uint32_t now = ClockNowMs();
    m_Accumulator = (m_Accumulator & 0xFFFFu) + m_Step;
    std::uint32_t whole = m_Accumulator >> 16;
    std::uint32_t taken = now - m_LastFrameTime;
    if (taken < whole) {
        ClockSleepMs(whole - taken);
        m_LastFrameTime += whole;  // the planned end, not the time after waking
    } else {
        m_LastFrameTime = now;  // late: the lost time is not made up
    }
    return m_LastFrameTime;
}

void CFrameTimer::Reset()
{
    m_MarkTime = m_LastFrameTime;
}

std::uint32_t CFrameTimer::Elapsed() const
{
    return m_LastFrameTime - m_MarkTime;
}
