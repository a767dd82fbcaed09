/*
 * Tests QFrameRate against a fake clock, with the interval set to 20 ms by 50 fps. Each frame
 * advances the clock and then calls WaitFrame and Update, in that order. The tests check
 * FrameTime, the averaged load, Reset, the rate guards and the fixed step.
 */
#include "core/frame/QFrameRate.h"

#include "foundation/services/FrameTime.h"
#include "platform/clock/FakeClock.h"

#include <gtest/gtest.h>

namespace {

// The fake clock starts at 1000 ms, and m_Scoped makes it the clock that the rate reads.
class FrameRateTest : public ::testing::Test {
protected:
    FrameRateTest()
    {
        m_Rate.CreateTimer();
        m_Rate.SetFPS(50);
        m_Rate.LoadCap = 199;
    }

    // One frame that took ms of real time before the wait.
    void Frame(std::uint32_t ms)
    {
        m_Clock.Advance(ms);
        m_Rate.WaitFrame();
        m_Rate.Update();
    }

    // m_Clock is declared before m_Scoped and m_Rate, so it is built first and is ready when they
    // use it.
    FakeClock m_Clock{1000};
    ScopedClock m_Scoped{m_Clock};
    QFrameRate m_Rate;
};

TEST_F(FrameRateTest, MeasuredFrameTimesLongerThan200CountAsOneInterval)
{
    struct Case {
        std::uint32_t took;
        int frameTime;
    };
    // A frame of 201 or 250 ms counts as 20, one interval. A frame of 200 still counts as 200.
    // GetFrameTime() reports the same value.
    for (const Case& c : {Case{20, 20}, Case{200, 200}, Case{201, 20}, Case{250, 20}, Case{35, 35}}) {
        Frame(c.took);
        EXPECT_EQ(m_Rate.FrameTime, c.frameTime) << "frame of " << c.took << " ms";
        EXPECT_EQ(GetFrameTime(), c.frameTime);
    }
}

TEST_F(FrameRateTest, ShortFramesAreWaitedUpToTheInterval)
{
    // 5 ms is waited up to 20 ms, so the load is 100 percent.
    Frame(5);
    EXPECT_EQ(m_Rate.FrameTime, 20);
    EXPECT_EQ(m_Rate.LoadPercent, 100);
}

TEST_F(FrameRateTest, SixteenSlowFramesCapTheLoadAt199)
{
    for (int i = 0; i < 16; ++i)
        Frame(40);
    EXPECT_EQ(m_Rate.AverageTime, 40);
    // Sixteen frames of 40 ms would make a load of 200 percent (40 / 20), but it is capped at 199.
    // The last line shows the average covers 16 frames: 30 / 20 = 150 percent.
    EXPECT_EQ(m_Rate.LoadPercent, 199);
    // Eight more ordinary frames halve the excess: (8 x 40 + 8 x 20) / 16 = 30.
    for (int i = 0; i < 8; ++i)
        Frame(20);
    EXPECT_EQ(m_Rate.AverageTime, 30);
    EXPECT_EQ(m_Rate.LoadPercent, 150);
}

TEST_F(FrameRateTest, ResetForgetsTheHistoryAndTheTimeSpentMeanwhile)
{
    for (int i = 0; i < 16; ++i)
        Frame(40);
    // Without the Reset, these 150 ms would be measured as the next frame.
    m_Clock.Advance(150); // a slot load
    m_Rate.Reset();
    EXPECT_EQ(m_Rate.FrameTime, 20);
    EXPECT_EQ(m_Rate.LoadPercent, 100);
    Frame(20);
    EXPECT_EQ(m_Rate.FrameTime, 20);
}

TEST_F(FrameRateTest, RateAndIntervalGuards)
{
    struct Case {
        int fps;
        int interval;
    };
    // 0 and negative rates change nothing; above 1000 the interval is still at least 1 ms.
    for (const Case& c : {Case{50, 20}, Case{60, 16}, Case{0, 16}, Case{-5, 16}, Case{2000, 1}}) {
        m_Rate.SetFPS(c.fps);
        EXPECT_EQ(m_Rate.TargetInterval, c.interval) << "fps " << c.fps;
    }
    m_Rate.SetInterval(0);
    EXPECT_EQ(m_Rate.TargetInterval, 1);
    m_Rate.SetInterval(-3);
    EXPECT_EQ(m_Rate.TargetInterval, 1);
    Frame(1);
    EXPECT_EQ(m_Rate.LoadPercent, 100);
}

TEST_F(FrameRateTest, FixedStepCountsEveryFrameAsTheFixedTime)
{
    // While the fixed step is on, a 150 ms frame still counts as 33. Turning it off brings back
    // the 20 ms interval.
    m_Rate.SetFixedFrameTime(33);
    m_Rate.SetFixedStep(true);
    EXPECT_EQ(m_Rate.GetFrameTime(), 33);
    Frame(150);
    EXPECT_EQ(m_Rate.FrameTime, 33);
    m_Rate.SetFixedStep(false);
    EXPECT_EQ(m_Rate.GetFrameTime(), 20);
}

} // namespace
