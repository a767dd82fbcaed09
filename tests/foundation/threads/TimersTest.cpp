// Stopwatch, frame pacer and timer-period counts, on a fake clock.
#include <gtest/gtest.h>

#include "foundation/threads/FrameTimer.h"
#include "foundation/threads/TickTimer.h"
#include "foundation/threads/TimerResolution.h"
#include "platform/clock/FakeClock.h"

namespace {

// The default step 1092266 is 1000/60 ms in 16.16 fixed point, rounded down. Sixty steps sum to
// 65535960, just under 1000 << 16, so sixty frames take 999 ms.
TEST(FrameTimer, SixtyFramesTakeNineHundredNinetyNineMilliseconds)
{
    FakeClock clock(1000);
    ScopedClock use(clock);
    CFrameTimer timer;
    EXPECT_EQ(timer.GetStep(), 1092266u);
    std::uint32_t previous = 1000;
    for (int i = 0; i < 60; ++i) {
        std::uint32_t t = timer.WaitFrame();
        std::uint32_t frame = t - previous;
        EXPECT_TRUE(frame == 16 || frame == 17) << frame;
        EXPECT_EQ(clock.NowMs(), t);  // slept exactly to the planned end
        previous = t;
    }
    EXPECT_EQ(timer.Elapsed(), 999u);
    timer.Reset();
    EXPECT_EQ(timer.Elapsed(), 0u);
}

// At 20 ms per frame the first frame ends at 20. The work then runs to 55, past the planned 40, so
// no sleep happens. The next end is 55 + 20 = 75, reached by a 15 ms sleep from 60.
TEST(FrameTimer, LateFrameDoesNotSleepAndTheNextIsMeasuredFromIt)
{
    FakeClock clock(0);
    ScopedClock use(clock);
    CFrameTimer timer;
    timer.SetInterval(20);
    EXPECT_EQ(timer.GetFPS(), 50u);
    EXPECT_EQ(timer.WaitFrame(), 20u);
    clock.Advance(35);  // this frame's work took too long
    clock.ResetSleeps();
    EXPECT_EQ(timer.WaitFrame(), 55u);
    EXPECT_EQ(clock.SleepCount(), 0u);
    clock.Advance(5);
    EXPECT_EQ(timer.WaitFrame(), 75u);
    EXPECT_EQ(clock.SleptMs(), 15u);
}

// Five 20 ms frames from 2^32 - 41 end at 59 once the 32-bit clock wraps, yet the sleeps and
// Elapsed still add up to 100.
TEST(FrameTimer, PacesAcrossTheClocksWrap)
{
    FakeClock clock(0xFFFFFFFFu - 40);
    ScopedClock use(clock);
    CFrameTimer timer;
    timer.SetInterval(20);
    std::uint32_t t = 0;
    for (int i = 0; i < 5; ++i)
        t = timer.WaitFrame();
    EXPECT_EQ(t, 0xFFFFFFFFu - 40 + 100);  // wrapped to 59
    EXPECT_EQ(clock.SleptMs(), 100u);
    EXPECT_EQ(timer.Elapsed(), 100u);
}

TEST(FrameTimer, RateSettersEdgeCases)
{
    FakeClock clock(500);
    ScopedClock use(clock);
    CFrameTimer timer;
    std::uint32_t step = timer.GetStep();
    clock.Advance(10);
    // SetFPS(0) reads back 0 but keeps the step and leaves the last frame time at 500, while the
    // clock is at 510.
    timer.SetFPS(0);
    EXPECT_EQ(timer.GetFPS(), 0u);
    EXPECT_EQ(timer.GetStep(), step);
    EXPECT_EQ(timer.GetLastFrameTime(), 500u);  // times unchanged
    // An interval of 0 gives a 1 ms step, 65536 in 16.16, and restarts timing at 510.
    timer.SetInterval(0);
    EXPECT_EQ(timer.GetStep(), 65536u);
    EXPECT_EQ(timer.GetFPS(), 1000u);
    EXPECT_EQ(timer.GetLastFrameTime(), 510u);
    timer.SetInterval(100000);  // beyond what 16.16 holds: capped, never wrapped
    EXPECT_EQ(timer.GetStep(), 0xFFFFu << 16);
}

TEST(TickTimer, ElapsedSurvivesTheWrap)
{
    FakeClock clock(0xFFFFFFF0u);
    ScopedClock use(clock);
    CTickTimer stopwatch;
    clock.Advance(0x30);
    EXPECT_EQ(stopwatch.GetElapsed(), 0x30u);
    // The clock has wrapped to 0x20, and Reset returns that reading.
    EXPECT_EQ(stopwatch.Reset(), 0x20u);
    EXPECT_EQ(stopwatch.GetElapsed(), 0u);
}

TEST(TimerResolution, UsesAreCounted)
{
    // Other tests may already hold uses, so counts are compared with the starting value.
    int before = GetTimerResolutionUseCount();
    EXPECT_EQ(AcquireTimerResolution(), 1);
    EXPECT_EQ(AcquireTimerResolution(), 1);
    EXPECT_EQ(GetTimerResolutionUseCount(), before + 2);
    ReleaseTimerResolution();
    ReleaseTimerResolution();
    EXPECT_EQ(GetTimerResolutionUseCount(), before);
    if (before == 0) {
        ReleaseTimerResolution();  // never below zero
        EXPECT_EQ(GetTimerResolutionUseCount(), 0);
    }
    EXPECT_TRUE(UseMultimediaTimer);
}

} // namespace
