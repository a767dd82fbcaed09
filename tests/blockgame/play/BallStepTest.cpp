#include "blockgame/PlayFixture.h"

namespace {

// A 200 x 200 stage of 20-pixel cells, a 10 x 10 ball and a 60 x 10 racket from x 70 to 130,
// y 180 to 190.
class BallStepTest : public BlockGameTest {
protected:
    void SetUp() override
    {
        BlockGameTest::SetUp();
        LayOut(10, 10, 20, 20, 10, 10);
    }
};

TEST_F(BallStepTest, StraightUpIsSteeredAwayFromTheVertical)
{
    PutBall(40, 100, 128);
    StepToNextPixel();
    EXPECT_EQ(m_Game.m_Ball.angle, 112);   // left half: up and to the right
    PutBall(150, 100, 128);
    StepToNextPixel();
    EXPECT_EQ(m_Game.m_Ball.angle, 144);
}

TEST_F(BallStepTest, RacketEndZonesSendTheBallBackSideways)
{
    // Moving down-left at 320, the bottom probe (x + 5) lands in a zone 2 x 10 / 3 = 6 wide.
    struct Case {
        int startX, angle;
    };
    // From 72 the probe lands at 76, just past the left zone: a plain bounce.
    const Case cases[] = {{67, 224}, {121, 64}, {72, 192}};
    for (const Case& c : cases) {
        PutBall(c.startX, 170, 320, 0, 65535);
        StepToNextPixel();
        EXPECT_EQ(m_Game.m_Ball.angle, c.angle) << c.startX;
    }
    EXPECT_EQ(Count("PlayEffect 1"), 3);
    EXPECT_TRUE(Logged("L5 StartAnime 0,1"));
}

TEST_F(BallStepTest, RacketMotionTiltsTheBounceAndAddsSpeed)
{
    m_Game.m_Racket.FollowMouse(110);   // moved right by 10
    PutBall(82, 170, 400, 0, 65535);    // down-right, bottom probe at 87: no zone, not the centre
    m_Game.m_Ball.speed = 23000;
    StepToNextPixel();
    // -400 mod 512 = 112, - 16 for the motion.
    EXPECT_EQ(m_Game.m_Ball.angle, 96);
    EXPECT_EQ(m_Game.m_Ball.speed, 23000 + 5000);   // the decay stops at the minimum first
}

TEST_F(BallStepTest, BouncesNearTheVerticalAreClampedUpwards)
{
    // Moving left by 10 (racket 60-120), the bottom probe at 62 in the left zone:
    // 512 - 272 + 16 + 128 = 384 still turns to 224, one more goes round to 32.
    struct Case {
        int angle, bounced;
    };
    for (const Case c : {Case{272, 224}, Case{271, 32}}) {
        m_Game.m_Racket.FollowMouse(100);
        m_Game.m_Racket.FollowMouse(90);
        PutBall(58, 170, c.angle, 0, 65535);
        StepToNextPixel();
        EXPECT_EQ(m_Game.m_Ball.angle, c.bounced) << c.angle;
    }
}

TEST_F(BallStepTest, PathsWithinEightOfTheHorizontalAreSteered)
{
    struct Case {
        int angle, steered;
    };
    for (const Case c : {Case{7, 15}, Case{8, 8}}) {
        PutBall(100, 100, c.angle);
        StepToNextPixel();
        EXPECT_EQ(m_Game.m_Ball.angle, c.steered) << c.angle;
    }
}

TEST_F(BallStepTest, TheTopWallNudgesANearlyFlatReflectionAwayFromTheHorizontal)
{
    // Up-left at 250 into the top wall: 512 - 250 = 262, then 10 more (with no nudge the
    // steering would make it 270).
    PutBall(100, 0, 250);
    StepToNextPixel();
    ASSERT_EQ(BallY(), -1);
    EXPECT_EQ(m_Game.m_Ball.angle, 272);
}

TEST_F(BallStepTest, CornerHitOfTheTopLeftProbeAlone)
{
    m_Game.SetCell(2, 2, 3);   // x 40-59, y 40-59
    PutBall(57, 57, 160);
    StepToNextPixel();
    ASSERT_EQ(BallX(), 56);
    ASSERT_EQ(BallY(), 56);
    EXPECT_EQ(m_Game.m_Ball.angle, 480);
    EXPECT_EQ(m_Game.GetCell(2, 2), 0);
    EXPECT_TRUE(Logged("PlayEffect 0"));
    EXPECT_TRUE(Logged("L2 FillPictureRect 0 40,40 60,60 0"));
}

TEST_F(BallStepTest, CentreHitMakesAFullSpeedPenetratingBall)
{
    PutBall(95, 170, 400, 65535, 65535);   // bottom probe at x 100, the racket's middle
    m_Game.m_Ball.speed = 23000;
    StepToNextPixel();
    EXPECT_TRUE(m_Game.m_Ball.penetrating);
    EXPECT_EQ(m_Game.m_Ball.speed, 32000);
    EXPECT_EQ(m_Game.m_Ball.angle, 112);

    // A row of solid blocks does not turn it, and it breaks them all on its way.
    for (int c = 0; c < 10; ++c)
        m_Game.SetCell(c, 4, 3);
    m_Game.m_Total = 10;
    m_Game.m_ClearPercent = 100;
    PutBall(100, 110, 112);
    for (int i = 0; i < 200 && BallY() > 60; ++i)
        m_Game.MoveBall();
    EXPECT_EQ(m_Game.m_Ball.angle, 112);
    EXPECT_EQ(m_Game.m_Ball.speed, 32000);
    EXPECT_GT(m_Game.m_Broken, 0);
    EXPECT_FALSE(m_Game.IsSolidCell(5, 4));
}

TEST_F(BallStepTest, TheCentreReachesTwoPixelsRightOfTheMiddle)
{
    // Racket 70-130: the middle is 100 and a tenth of the ball 2 pixels.
    struct Case {
        int probeX;
        bool penetrating;
    };
    for (const Case c : {Case{102, true}, Case{103, false}}) {
        m_Game.m_Ball.penetrating = false;
        PutBall(c.probeX - 6, 170, 400, 65535, 65535);
        StepToNextPixel();
        EXPECT_EQ(m_Game.m_Ball.penetrating, c.penetrating) << c.probeX;
    }
}

TEST_F(BallStepTest, OffCentreRacketContactEndsPenetration)
{
    m_Game.m_Ball.penetrating = true;
    PutBall(82, 170, 400, 0, 65535);
    StepToNextPixel();
    EXPECT_FALSE(m_Game.m_Ball.penetrating);
}

TEST_F(BallStepTest, WithoutAPenetratingPictureTheCentreIsPlainRacket)
{
    m_Game.m_PenetrationEnabled = false;
    PutBall(95, 170, 400, 65535, 65535);
    StepToNextPixel();
    EXPECT_FALSE(m_Game.m_Ball.penetrating);
}

TEST_F(BallStepTest, FaintBlocksBreakWithoutBounceOrBoost)
{
    m_Game.SetCell(5, 4, 2);   // x 100-119, y 80-99
    m_Game.m_Total = 1;
    m_Game.m_Ball.speed = 23000;
    PutBall(105, 100, 112);   // the top probe enters row 4
    StepToNextPixel();
    EXPECT_EQ(m_Game.m_Ball.angle, 112);
    EXPECT_EQ(m_Game.GetCell(5, 4), 0);
    EXPECT_EQ(m_Game.m_Ball.speed, 23000);
    EXPECT_EQ(m_Game.m_Broken, 1);
    EXPECT_TRUE(m_Game.m_Clear);
}

TEST_F(BallStepTest, SolidBlocksReflectAndBoost)
{
    m_Game.SetCell(5, 4, 3);
    m_Game.m_Ball.speed = 23000;
    PutBall(105, 100, 112);   // the top probe enters row 4
    StepToNextPixel();
    EXPECT_EQ(m_Game.m_Ball.angle, 400);   // 0 x 128 - 112
    EXPECT_EQ(m_Game.m_Ball.speed, 32000);
}

TEST_F(BallStepTest, ClearFlagAtTheThirtySecondOfFortyAtEightyPercent)
{
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 4; ++r)
            m_Game.SetCell(c, r, 2);
    m_Game.m_Total = 40;
    m_Game.m_ClearPercent = 80;
    int broken = 0;
    for (int r = 0; r < 4 && broken < 31; ++r)
        for (int c = 0; c < 10 && broken < 31; ++c, ++broken)
            m_Game.HitCell(2, c, r);
    EXPECT_FALSE(m_Game.m_Clear);
    m_Game.HitCell(2, 1, 3);
    EXPECT_EQ(m_Game.m_Broken, 32);
    EXPECT_TRUE(m_Game.m_Clear);
}

TEST_F(BallStepTest, TheClearShareOfMillionsOfCountedCellsStaysInRange)
{
    // "#UBS = 1,1" on the largest stage (16384 x 16384) holds 268 million cells: a hundred times
    // the broken count passes an int after 21.5 million.
    m_Game.SetCell(1, 1, 2);
    m_Game.m_Total = 40000000;
    m_Game.m_Broken = 31999999;
    m_Game.m_ClearPercent = 80;
    m_Game.HitCell(2, 1, 1);
    EXPECT_EQ(m_Game.m_Broken, 32000000);
    EXPECT_TRUE(m_Game.m_Clear);
}

TEST_F(BallStepTest, BottomEdgeReflectsOnlyWhenInvincible)
{
    m_Game.m_Racket.FollowMouse(0);   // out of the way
    m_Game.m_Invincible = true;
    PutBall(150, 189, 400, 0, 65535);   // the bottom probe reaches y 200
    StepToNextPixel();
    EXPECT_EQ(m_Game.m_Ball.angle, 112);
    EXPECT_TRUE(m_Game.m_Ball.alive);

    m_Game.m_Invincible = false;
    PutBall(150, 189, 400, 0, 65535);
    for (int i = 0; i < 200 && m_Game.m_Ball.alive; ++i)
        m_Game.MoveBall();
    EXPECT_FALSE(m_Game.m_Ball.alive);
    EXPECT_EQ(BallY(), 200);
    EXPECT_TRUE(m_Game.TakeMiss());
    EXPECT_FALSE(m_Game.TakeMiss());
    EXPECT_TRUE(m_Game.m_Ball.alive);
    EXPECT_EQ(m_Game.m_Ball.angle, 64);
    EXPECT_EQ(m_Game.m_Ball.speed, 32000);
}

TEST_F(BallStepTest, MotionScalesWithTheFrameLoad)
{
    PutBall(100, 100, 0);
    m_Game.m_Ball.speed = 23000;
    m_Game.m_MinSpeed = 23000;
    m_Host.m_LoadPercent = 199;
    m_Game.MoveBall();
    // (65536 / 256) x (23000 / 256) x 199 / 100
    EXPECT_EQ(m_Game.m_Ball.x, 100 * 65536 + 256 * 89 * 199 / 100);
}

TEST_F(BallStepTest, BreakPiecesFadeOverSeventeenFrames)
{
    m_Game.SetCell(3, 2, 3);
    m_Game.HitCell(0, 3, 2);
    EXPECT_TRUE(Logged("L2 CopyPictureRect 1 60,40 80,60 2 0,0"));
    EXPECT_TRUE(Logged("L2 StartAnime 2,2"));
    EXPECT_TRUE(Logged("L2 SetCellPosition 2 60,40"));
    m_Log.clear();
    for (int frame = 0; frame < 18; ++frame)
        m_Game.StepBreakFades();
    std::vector<std::string> expected;
    for (int opacity = 255; opacity > 0; opacity -= 15)
        expected.push_back("L2 SetCellAlpha 2," + std::to_string(opacity));
    expected.push_back("L2 StartAnime 2,-1");
    EXPECT_EQ(m_Log, expected);
    EXPECT_EQ(expected.size(), 18u);
    EXPECT_EQ(m_Game.m_Fades[0].opacity, -1);
}

TEST_F(BallStepTest, BusySlotsReuseTheFaintestPieceFirstOfEquals)
{
    for (auto& slot : m_Game.m_Fades)
        slot.opacity = 200;
    m_Game.m_Fades[7].opacity = 30;
    m_Game.m_Fades[9].opacity = 30;
    m_Game.SetCell(1, 1, 3);
    m_Game.HitCell(3, 1, 1);
    EXPECT_EQ(m_Game.m_Fades[7].opacity, 255);
    EXPECT_EQ(m_Game.m_Fades[9].opacity, 30);
    EXPECT_TRUE(Logged("L2 CopyPictureRect 1 20,20 40,40 9 0,0"));
}

TEST_F(BallStepTest, OnlyTheTopProbeLosesTheBall)
{
    m_Game.HitCell(1, 5, 10);
    EXPECT_TRUE(m_Game.m_Ball.alive);
    m_Game.HitCell(0, 5, 10);
    EXPECT_FALSE(m_Game.m_Ball.alive);
    EXPECT_TRUE(m_Game.m_Miss);
}

TEST_F(BallStepTest, TrailHandlesShowEveryOtherEntryAndRestartOnAChange)
{
    m_Game.ResetBallTrail(10, 20, false);
    EXPECT_TRUE(Logged("L3 SetCellPosition 0 10,20"));
    EXPECT_FALSE(Logged("L3 StartAnime 0,0"));
    m_Log.clear();
    m_Game.UpdateBallTrail(11, 21, true);
    // Only the newest entry (handle 2) changed to penetrating.
    EXPECT_TRUE(Logged("L3 StartAnime 2,1"));
    EXPECT_FALSE(Logged("L3 StartAnime 0,1"));
    EXPECT_TRUE(Logged("L3 SetCellPosition 2 11,21"));
    EXPECT_TRUE(Logged("L3 SetCellPosition 1 10,20"));
    m_Game.UpdateBallTrail(12, 22, true);
    m_Log.clear();
    m_Game.UpdateBallTrail(13, 23, true);   // entry 2 is now (11, 21, penetrating)
    EXPECT_TRUE(Logged("L3 StartAnime 1,1"));
    EXPECT_TRUE(Logged("L3 SetCellPosition 1 11,21"));
    EXPECT_FALSE(Logged("L3 StartAnime 2,1"));
}

} // namespace
