// The system clock (CLOCK_MONOTONIC) and the process-wide clock slot.
#include "platform/clock/Clock.h"

#include <time.h>

#include <atomic>
#include <cerrno>

namespace {

class SystemClock : public IClock {
public:
    std::uint32_t NowMs() override
    {
        timespec ts {};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        // Computed in 64 bits, then truncated to the low 32 bits.
        std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
        return static_cast<std::uint32_t>(ms);  // wraps every 49.7 days, as the engine expects
    }

    void SleepMs(std::uint32_t ms) override
    {
        timespec ts {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        // On EINTR nanosleep writes the time still left into ts, so the loop resumes with only the
        // remainder; any other error ends the sleep early.
        while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
        }
    }
};

SystemClock g_SystemClock;
// Null means the system clock; an installed clock is not owned.
std::atomic<IClock*> g_Clock{nullptr};

} // namespace

IClock& GetClock()
{
    IClock* clock = g_Clock.load();
    return clock ? *clock : g_SystemClock;
}

void SetClock(IClock* clock)
{
    g_Clock.store(clock);
}

std::uint32_t ClockNowMs()
{
    return GetClock().NowMs();
}

void ClockSleepMs(std::uint32_t ms)
{
    GetClock().SleepMs(ms);
}

// The exchange installs the clock and captures the previous slot in one step; since the destructor
// restores that value, nested ScopedClocks must end in reverse order.
ScopedClock::ScopedClock(IClock& clock) : m_Previous(g_Clock.exchange(&clock)) {}

ScopedClock::~ScopedClock()
{
    g_Clock.store(m_Previous);
}
