// The clock slot: system clock by default, a fake one while installed.
#include <gtest/gtest.h>

#include "platform/clock/Clock.h"
#include "platform/clock/FakeClock.h"

namespace {

TEST(Clock, FakeClockIsUsedWhileInstalledAndSleepAdvancesIt)
{
    FakeClock fake(0xFFFFFFF0u);
    {
        ScopedClock use(fake);
        EXPECT_EQ(ClockNowMs(), 0xFFFFFFF0u);
        ClockSleepMs(0x20);
        EXPECT_EQ(ClockNowMs(), 0x10u);  // wrapped past 2^32
        EXPECT_EQ(fake.SleepCount(), 1u);
        EXPECT_EQ(fake.SleptMs(), 0x20u);
        fake.Advance(5);
        EXPECT_EQ(GetClock().NowMs(), 0x15u);
    }
    EXPECT_NE(&GetClock(), &fake);
}

TEST(Clock, SystemClockMovesForwardAcrossASleep)
{
    IClock& clock = GetClock();
    std::uint32_t before = clock.NowMs();
    clock.SleepMs(15);
    std::uint32_t elapsed = clock.NowMs() - before;
    EXPECT_GE(elapsed, 14u);  // lower bound only: sleeps may run long
}

} // namespace
