#pragma once
// The one clock of the engine: milliseconds in 32 bits that wrap (differences are taken
// unsigned), plus a sleep. The system clock reads CLOCK_MONOTONIC; tests install a
// FakeClock (FakeClock.h) so timers and frame pacing run on time they control.
#include <cstdint>

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds since an arbitrary start; wraps past 2^32.
    virtual std::uint32_t NowMs() = 0;
    // Blocks the calling thread for about ms milliseconds.
    virtual void SleepMs(std::uint32_t ms) = 0;
};

// The clock in use (the system clock unless one was installed).
IClock& GetClock();
// Installs a clock for the whole process (not owned; it must outlive its use).
// Null restores the system clock.
void SetClock(IClock* clock);

// Shorthands for GetClock().NowMs() / SleepMs().
std::uint32_t ClockNowMs();
void ClockSleepMs(std::uint32_t ms);

// Installs a clock for the lifetime of the object, restoring the previous one afterwards.
class ScopedClock {
public:
    explicit ScopedClock(IClock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    IClock* m_Previous;
};
