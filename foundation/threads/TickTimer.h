#pragma once
// A millisecond stopwatch on the engine clock (platform/clock); differences are unsigned
// 32-bit, so they survive the clock's wrap.
#include <cstdint>

class CTickTimer {
public:
    CTickTimer();  // starts the stopwatch
    virtual ~CTickTimer() = default;

    // Restarts the stopwatch; returns now.
    std::uint32_t Reset();
    // Milliseconds since the last reset.
    std::uint32_t GetElapsed() const;

private:
    std::uint32_t m_StartTime;
};
