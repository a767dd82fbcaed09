#pragma once
// The frame pacer: milliseconds per frame in 16.16 fixed point, the fraction carried from
// frame to frame (60 fps: 16 and 17 ms frames alternate). Runs on the engine clock, so
// tests pace frames on a FakeClock.
#include <cstdint>

class CFrameTimer {
public:
    CFrameTimer();  // 60 frames per second
    virtual ~CFrameTimer() = default;

    // fps 0 only sets the frame rate; otherwise step = 65536000 / fps and the times restart.
    void SetFPS(unsigned fps);
    // Milliseconds per frame (0 counts as 1); the frame rate becomes 1000 / ms.
    void SetInterval(unsigned ms);
    // Sleeps until the planned end of this frame and returns it; a late frame does not sleep
    // and returns now (the lost time is not made up).
    std::uint32_t WaitFrame();
    // mark = last frame time.
    void Reset();
    // Last frame time - mark time, in milliseconds.
    std::uint32_t Elapsed() const;

    unsigned GetFPS() const { return m_FrameRate; }
    std::uint32_t GetStep() const { return m_Step; }
    std::uint32_t GetLastFrameTime() const { return m_LastFrameTime; }

private:
    unsigned m_FrameRate = 0;
    std::uint32_t m_Step = 0;           // milliseconds per frame, 16.16 fixed point
    std::uint32_t m_LastFrameTime = 0;  // milliseconds of the clock
    std::uint32_t m_Accumulator = 0;    // low 16 bits: fraction carried over
    std::uint32_t m_MarkTime = 0;       // milliseconds of the clock
};
