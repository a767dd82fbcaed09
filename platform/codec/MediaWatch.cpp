#include "platform/codec/MediaWatch.h"

#include <pthread.h>

#include <atomic>

namespace {

std::atomic<int> g_ClockScale {1};

// The clock's time as the watch reads it; false when it cannot be read (a thread gone).
bool ReadCpuNs(clockid_t clock, std::int64_t& ns)
{
    timespec now {};
    if (clock_gettime(clock, &now) != 0)
        return false;
    ns = (std::int64_t {now.tv_sec} * 1000000000 + now.tv_nsec) * g_ClockScale.load(std::memory_order_relaxed);
    return true;
}

std::int64_t OwnCpuNs()
{
    std::int64_t ns = 0;
    ReadCpuNs(CLOCK_THREAD_CPUTIME_ID, ns);
    return ns;
}

}  // namespace

void MediaWatch::Begin()
{
    clockid_t clock {};
    if (pthread_getcpuclockid(pthread_self(), &clock) != 0)
        clock = CLOCK_THREAD_CPUTIME_ID;  // then only the step's own looks count
    std::lock_guard guard(m_Lock);
    m_Clock = clock;
    m_Started = true;
    m_Decoding = false;
    m_MarkNs = OwnCpuNs();
    m_Cut = false;
}

void MediaWatch::End()
{
    std::lock_guard guard(m_Lock);
    m_Started = false;
}

void MediaWatch::Delivered()
{
    const std::int64_t now = OwnCpuNs();
    std::lock_guard guard(m_Lock);
    m_MarkNs = now;
}

void MediaWatch::EnterDecoder()
{
    std::lock_guard guard(m_Lock);
    m_Decoding = true;
}

void MediaWatch::LeaveDecoder()
{
    const std::int64_t now = OwnCpuNs();
    std::lock_guard guard(m_Lock);
    m_Decoding = false;
    m_MarkNs = now;
}

bool MediaWatch::Cut()
{
    if (m_Cut)
        return true;
    const std::int64_t now = OwnCpuNs();
    std::lock_guard guard(m_Lock);
    m_Cut = now - m_MarkNs >= kIdleCpuMs * 1000000;
    return m_Cut;
}

bool MediaWatch::HeldTooLong() const
{
    std::lock_guard guard(m_Lock);
    std::int64_t now = 0;
    if (!m_Started || m_Decoding || m_Clock == CLOCK_THREAD_CPUTIME_ID || !ReadCpuNs(m_Clock, now))
        return false;
    return now - m_MarkNs >= kHeldCpuMs * 1000000;
}

void SetMediaCpuClockScaleForTest(int factor)
{
    g_ClockScale = factor > 0 ? factor : 1;
}
