/*
 * Checks three things: how cells outside the grid read, how the racket follows the mouse within
 * its clamp zone, and how the ball is placed on the racket at negative positions. Outside the
 * grid, cells read 129 (solid wall, not counted) at the sides and top, and 128 (passable) below.
 * Before any layout, every cell reads as wall.
 */
#include "blockgame/PlayFixture.h"

namespace {

using GridTest = BlockGameTest;

TEST_F(GridTest, CellLookupOutsideTheGridGivesWallOrBelow)
{
    LayOut(4, 3, 20, 20, 10, 10);
    m_Game.SetCell(1, 1, 3);
    m_Game.SetCell(2, 1, 2);
    m_Game.SetCell(4, 0, 3);    // outside: ignored
    m_Game.SetCell(0, -1, 3);   // outside: ignored
    struct Case {
        int column, row, code;
        bool solid, counted;
    };
    // Columns -1 and 4 and row -1 give wall. (-1, 5) also gives wall, so a column outside the grid
    // wins over a row below it. Code 3 is solid and counted; code 2 is counted but passable.
    const Case cases[] = {
        {-1, 0, 129, true, false}, {4, 0, 129, true, false},  {0, -1, 129, true, false},
        {-1, 5, 129, true, false}, {0, 3, 128, false, false}, {3, 7, 128, false, false},
        {1, 1, 3, true, true},     {2, 1, 2, false, true},    {0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
        EXPECT_EQ(m_Game.GetCell(c.column, c.row), c.code);
        EXPECT_EQ(m_Game.IsSolidCell(c.column, c.row), c.solid);
        EXPECT_EQ(m_Game.IsCountedCell(c.column, c.row), c.counted);
    }
}

TEST_F(GridTest, AnEmptyGridIsAllWall)
{
    EXPECT_EQ(m_Game.GetCell(0, 0), 129);
    EXPECT_TRUE(m_Game.IsSolidCell(0, 0));
}

TEST(RacketTest, CentreFollowsTheMouseInsideTheClampZone)
{
    QBlockRacket racket;
    racket.Init(100, 50, 400, 300, 60, 12, 10, 16);
    // The expected values fit top = 300 - 10 - 12, bottom = top + 12 and screenTop = top + 50.
    // Left and right lie 30 either side of the centre 200, and screenX = 100 + left.
    EXPECT_EQ(racket.top, 278);
    EXPECT_EQ(racket.bottom, 290);
    EXPECT_EQ(racket.screenTop, 328);
    EXPECT_EQ(racket.centreX, 200);
    EXPECT_EQ(racket.left, 170);
    EXPECT_EQ(racket.right, 230);
    EXPECT_EQ(racket.screenX, 270);

    struct Case {
        int mouseX, centre, motion;
    };
    // Motion is the centre's change since the previous call: 200 to 8 gives -192, 8 to 250 gives
    // 242, and 392 to 391 gives -1.
    const Case cases[] = {{100, 8, -192}, {0, 8, 0}, {350, 250, 242}, {492, 392, 142}, {493, 391, -1}, {900, 391, 0}};
    for (const Case& c : cases) {
        racket.FollowMouse(c.mouseX);
        EXPECT_EQ(racket.centreX, c.centre) << c.mouseX;
        EXPECT_EQ(racket.motion, c.motion) << c.mouseX;
        EXPECT_EQ(racket.left, c.centre - 30);
        EXPECT_EQ(racket.screenX, 100 + c.centre - 30);
    }
}

TEST_F(GridTest, BallOnTheRacketMultipliesNegativePositions)
{
    LayOut(10, 10, 20, 20, 16, 12);
    m_Game.m_StageY = 40;
    m_Game.PlaceBallOnRacket(3, 30, false);   // x = 3 - 8 = -5; y = 30 - 12 - 40 = -22
    // Positions are stored in 16.16 fixed point, so negative pixel values are multiplied out by
    // 65536 as well.
    EXPECT_EQ(m_Game.m_Ball.x, -5 * 65536);
    EXPECT_EQ(m_Game.m_Ball.y, -22 * 65536);
    int x = 0, y = 0;
    bool penetrating = true;
    // The screen y adds StageY: -22 + 40 = 18. The screen x stays -5 because this layout puts the
    // stage at x 0.
    m_Game.GetBallScreenPos(&x, &y, &penetrating);
    EXPECT_EQ(x, -5);
    EXPECT_EQ(y, 18);
    EXPECT_FALSE(penetrating);
}

} // namespace
