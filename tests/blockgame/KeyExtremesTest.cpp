// The block game's keys at the ends of an int (and past them, which the definition reader
// allows), played under the sanitizers from the stage load through the ball's entrance, play
// with the racket at both ends, a miss and the next ball or the game over: no position, size or
// count from Game.qls overflows. Values far past what a stage can use come in at a bound of the
// same sign; the bounds themselves and usable values are kept.
#include "blockgame/SceneFixture.h"

namespace {

using KeyExtremesTest = SceneTest;

TEST_F(KeyExtremesTest, NoValueOfTheKeysOverflowsWhilePlaying)
{
    struct Case {
        const char* line;
        bool emptyStage;   // background and blocks of no size (files that do not load)
        int stageX, stageY;
        int cellWidth, cellHeight;
        int lives;
    };
    // The standard stage (400 x 300) is centred at 120,90; an empty one at 320,240.
    const Case cases[] = {
        {"#UBP = 2147483647,2147483647", false, 1000000, 1000000, 20, 20, 7},
        {"#UBP = -2147483648,-2147483648", false, -1000000, -1000000, 20, 20, 7},
        {"#UBP = 3000000000,-3000000000", false, 1000000, -1000000, 20, 20, 7},
        {"#UBP = -1000000,1000000", false, -1000000, 1000000, 20, 20, 7},
        {"#UBP = -32767,4096", false, -32767, 4096, 20, 20, 7},
        {"#UBS = 2147483647,2147483647", true, 320, 240, 32767, 32767, 7},
        {"#UBS = 3000000000,3000000000", true, 320, 240, 32767, 32767, 7},
        {"#UDN = -2147483648,15,80,15,80", false, 120, 90, 20, 20, -999999999},
        {"#UDN = 2147483647,2147483647,2147483647,2147483647,2147483647", false, 120, 90, 20, 20, 999999999},
        {"#UDN = 5,-2147483648,2147483647,-2147483648,2147483647", false, 120, 90, 20, 20, 5},
        {"#USD = 2147483647,2147483647,2147483647,2147483647,2147483647", false, 120, 90, 20, 20, 7},
        {"#USD = -2147483648,-2147483648,-2147483648,-2147483648,-2147483648", false, 120, 90, 20, 20, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        StandardStage();
        if (c.emptyStage) {
            AddPicture("Back.jpg", FakePicture{});
            AddPicture("Block.qga", FakePicture{});
        }
        Settings({c.line});
        m_Game.Initialize();
        Start(101);
        ASSERT_TRUE(RunUntil(SCENE(SceneReady)));
        EXPECT_EQ(m_Game.m_StageX, c.stageX);
        EXPECT_EQ(m_Game.m_StageY, c.stageY);
        EXPECT_EQ(m_Game.m_CellWidth, c.cellWidth);
        EXPECT_EQ(m_Game.m_CellHeight, c.cellHeight);
        EXPECT_EQ(m_Game.m_Lives, c.lives);
        Click();
        ASSERT_EQ(m_Game.m_Scene, SCENE(ScenePlay));
        // The racket at both ends of the stage and in its middle.
        for (const int mouseX : {0, c.stageX + 200, 639}) {
            m_Host.m_MouseX = mouseX;
            for (int frame = 0; frame < 40 && m_Game.m_Scene == SCENE(ScenePlay); ++frame)
                Frame();
        }
        m_Host.m_MouseX = 0;
        if (m_Game.m_Scene == SCENE(ScenePlay)) {
            m_Game.m_Miss = true;
            Frame();
        }
        EXPECT_EQ(m_Game.m_Scene, SCENE(SceneAfterMiss));
        EXPECT_EQ(m_Game.m_Lives, c.lives - 1);
        Click();
        // The next ball, or the game over and a new game's title.
        EXPECT_TRUE(RunUntil(SCENE(SceneReady)));
        m_Core.SystemMode = 0;
    }
}

} // namespace
