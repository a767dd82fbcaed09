// 100,000 random ball steps over random stages: whatever the grid, the racket and the frame
// load, the ball moves at most one pixel per axis and step and never leaves the stage except
// downwards (and not even there when invincible).
#include "blockgame/PlayFixture.h"

#include <random>

namespace {

class BallPropertyTest : public BlockGameTest {
protected:
    void NewStage(std::mt19937& random)
    {
        auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        const int cellWidth = pick(8, 24);
        const int cellHeight = pick(8, 24);
        const int columns = pick(6, 20);
        const int rows = pick(6, 20);
        LayOut(columns, rows, cellWidth, cellHeight, pick(4, 16), pick(4, 16), pick(20, 80), pick(6, 12));
        m_Game.m_Total = 0;
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows * 2 / 3; ++r) {
                const int code = pick(0, 5) < 3 ? 0 : pick(0, 1) ? 3 : 2;
                m_Game.SetCell(c, r, code);
                m_Game.m_Total += code != 0 ? 1 : 0;
            }
        }
        m_Game.m_Broken = 0;
        m_Game.m_ClearPercent = 101;
        m_Game.m_Invincible = pick(0, 2) == 0;
        m_Game.m_PenetrationEnabled = pick(0, 1) == 1;
        ServeBall(random);
    }
    void ServeBall(std::mt19937& random)
    {
        m_Game.TakeMiss();
        m_Game.m_Racket.FollowMouse(std::uniform_int_distribution<int>(-50, m_Game.m_StageWidth + 50)(random));
        int centre = 0, top = 0;
        m_Game.m_Racket.GetCentreAndTop(&centre, &top);
        m_Game.PlaceBallOnRacket(centre, top, false);
        // As after a miss, the first step tests the position the ball was put at.
        m_Game.m_Ball.lastX = m_Game.m_Ball.lastY = -1000;
        m_Game.m_Ball.angle = std::uniform_int_distribution<int>(0, 511)(random);
    }
};

TEST_F(BallPropertyTest, TheBallStaysInsideTheStageOnePixelAtATime)
{
    std::mt19937 random(20260214);
    NewStage(random);
    int stagesLeft = 200;
    for (int step = 0; step < 100000; ++step) {
        if (step % 500 == 0 && stagesLeft-- > 0)
            NewStage(random);
        if (step % 7 == 0)
            m_Game.m_Racket.FollowMouse(std::uniform_int_distribution<int>(-50, m_Game.m_StageWidth + 50)(random));
        m_Host.m_LoadPercent = std::uniform_int_distribution<int>(1, 199)(random);
        const int x = BallX(), y = BallY();
        m_Game.MoveBall();
        const QBlockSDKGameObject& g = m_Game;
        const int X = BallX(), Y = BallY();
        SCOPED_TRACE("step " + std::to_string(step) + " at " + std::to_string(X) + "," + std::to_string(Y) + " angle " +
                     std::to_string(g.m_Ball.angle));
        ASSERT_LE(std::abs(X - x), 1);
        ASSERT_LE(std::abs(Y - y), 1);
        ASSERT_GE(X, -1);
        ASSERT_GE(Y, -1);
        ASSERT_LE(X + g.m_BallWidth, g.m_StageWidth);
        if (g.m_Invincible) {
            ASSERT_LE(Y + g.m_BallHeight, g.m_StageHeight);
            ASSERT_TRUE(g.m_Ball.alive);
        } else if (g.m_Ball.alive) {
            ASSERT_LT(Y, g.m_StageHeight);
        } else {
            ASSERT_EQ(Y, g.m_StageHeight);   // lost on reaching the bottom edge, not later
            ServeBall(random);
        }
    }
}

} // namespace
