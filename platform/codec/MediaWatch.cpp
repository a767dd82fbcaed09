/*
 * Measures the step thread's CPU time since the last delivery against kIdleCpuMs, with header
 * reads pushing the mark forward; a failed clock read counts as zero.
 */
#include "platform/codec/MediaWatch.h"

#include <time.h>

#include <algorithm>
#include <atomic>

namespace {

std::atomic<int> g_ClockScale {1};

// The calling thread's CPU time as the watch reads it.
std::int64_t OwnCpuNs()
{
    timespec now {};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0)
        return 0;
    return (std::int64_t {now.tv_sec} * 1000000000 + now.tv_nsec) * g_ClockScale.load(std::memory_order_relaxed);
}

}  // namespace

void MediaWatch::Begin()
{
    m_MarkNs = OwnCpuNs();
    m_Cut = false;
}

void MediaWatch::Delivered()
{
    m_MarkNs = OwnCpuNs();
}

void MediaWatch::HeaderRead(std::uint64_t bytes)
{
    // Integer division gives 1907 ns a byte, just under 2000 ms a MiB; capping bytes at 2^40 keeps
    // the product inside int64.
    constexpr std::int64_t kNsPerByte = kHeaderCpuMsPerMiB * 1000000 / (1 << 20);
    m_MarkNs += static_cast<std::int64_t>(std::min<std::uint64_t>(bytes, std::uint64_t {1} << 40)) * kNsPerByte;
}

bool MediaWatch::Cut()
{
    if (!m_Cut)
        m_Cut = OwnCpuNs() - m_MarkNs >= kIdleCpuMs * 1000000;
    return m_Cut;
}

void SetMediaCpuClockScaleForTest(int factor)
{
    g_ClockScale = factor > 0 ? factor : 1;
}
