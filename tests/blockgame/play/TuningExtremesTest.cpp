// Ball tuning at the edges of what "#USD" accepts, loaded from a stage and played: the ball
// never stops and never runs backwards, whatever the minimum and the boosts.
#include "blockgame/StageFixture.h"

namespace {

class TuningExtremesTest : public StageTest {
protected:
    // Loads the standard stage (400 x 300 at 120,90; racket 170-230 x 280-290) with a
    // penetrating ball picture and the line.
    void LoadWith(const std::string& tuning)
    {
        StandardStage();
        AddPicture("Ball2.qga", FakePicture::Filled(10, 10, 0xFFFF0000));
        Settings({tuning, "#UPM = 1"});
        ASSERT_TRUE(Load());
    }
};

TEST_F(TuningExtremesTest, NoMinimumAndAFastDecayStillMoveTheBall)
{
    LoadWith("#USD = 0,100,10000,5000,0");
    PutBall(100, 150, 64);
    // The speed has long settled at the slowest it may reach.
    for (int i = 0; i < 3000; ++i)
        m_Game.MoveBall();
    const int x = BallX(), y = BallY();
    for (int i = 0; i < 2000 && BallX() == x && BallY() == y; ++i)
        m_Game.MoveBall();
    EXPECT_TRUE(BallX() != x || BallY() != y) << "the ball stands still at speed " << m_Game.m_Ball.speed;
}

TEST_F(TuningExtremesTest, ANegativeRacketBoostLeavesThePenetratingBallGoingUp)
{
    for (const char* boost : {"-40000", "-2000000000"}) {
        SCOPED_TRACE(boost);
        LoadWith(std::string("#USD = 23000,500,10000,") + boost + ",0");
        m_Game.m_Racket.FollowMouse(m_Game.m_StageX + 210);   // moved right by 10: 180-240
        // Down-right onto the racket's middle: the bottom probe lands at 210,281.
        PutBall(204, 270, 400, 65535, 65535);
        StepToNextPixel();
        ASSERT_TRUE(m_Game.m_Ball.penetrating);
        EXPECT_EQ(m_Game.m_Ball.angle, 96);
        EXPECT_EQ(m_Game.m_Ball.speed, 23000);   // the boost stops at the minimum
        for (int i = 0; i < 20; ++i)
            StepToNextPixel();
        EXPECT_LT(BallY(), 271);
        EXPECT_TRUE(m_Game.m_Ball.penetrating);
    }
}

TEST_F(TuningExtremesTest, BlockBoostsOfAnySizeKeepTheSpeedInRange)
{
    struct Case {
        const char* boost;
        int speed;
    };
    for (const Case c : {Case{"2147483647", 32000}, Case{"-2147483647", 23000}}) {
        SCOPED_TRACE(c.boost);
        LoadWith(std::string("#USD = 23000,500,") + c.boost + ",5000,0");
        m_Game.m_Ball.speed = 30000;
        m_Game.SetCell(5, 5, 3);
        m_Game.HitCell(2, 5, 5);
        EXPECT_EQ(m_Game.m_Ball.speed, c.speed);
    }
}

} // namespace
