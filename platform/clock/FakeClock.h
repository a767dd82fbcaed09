#pragma once
// A clock that only moves when told to: tests advance it, and its SleepMs advances it by
// the time asked for (recording the sleep) instead of blocking. Thread-safe.
#include <atomic>
#include <cstdint>

#include "platform/clock/Clock.h"

class FakeClock : public IClock {
public:
    explicit FakeClock(std::uint32_t startMs = 0) : m_Now(startMs) {}

    std::uint32_t NowMs() override { return m_Now.load(); }
    void SleepMs(std::uint32_t ms) override
    {
        m_SleepCount.fetch_add(1);
        m_SleptMs.fetch_add(ms);
        m_Now.fetch_add(ms);  // unsigned: wraps like the real clock
    }

    void Advance(std::uint32_t ms) { m_Now.fetch_add(ms); }
    void Set(std::uint32_t ms) { m_Now.store(ms); }

    // Number of SleepMs calls and their total milliseconds since construction/ResetSleeps.
    std::uint32_t SleepCount() const { return m_SleepCount.load(); }
    std::uint64_t SleptMs() const { return m_SleptMs.load(); }
    void ResetSleeps()
    {
        m_SleepCount.store(0);
        m_SleptMs.store(0);
    }

private:
    std::atomic<std::uint32_t> m_Now;
    std::atomic<std::uint32_t> m_SleepCount{0};
    std::atomic<std::uint64_t> m_SleptMs{0};
};
