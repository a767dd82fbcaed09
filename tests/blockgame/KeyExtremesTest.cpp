// The block game's keys at the ends of an int (and past them, which the definition reader
// allows), played under the sanitizers from the stage load through the ball's entrance, play
// with the racket at both ends, a miss and the next ball or the game over: no position, size or
// count from Game.qls overflows. Values far past what a stage can use come in at a bound of the
// same sign; the bounds themselves and usable values are kept. Every numeric key (#UBP, #UBS,
// #UDN, #UDE, #UDH, #USD, #UCD, #UPM) is also played with each of its numbers at 0, -1, the ends
// of an int, one past its top and numbers past the reader's fixed format.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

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

TEST_F(KeyExtremesTest, EveryNumericKeyAtZeroMinusOneAndTheEndsOfAnIntLoadsAndPlays)
{
    struct Key {
        const char* name;
        int count;   // the numbers the key takes
        int mode;    // the "@CIP" mode that reads it (#UDE: Easy, #UDH: Hard)
    };
    const Key keys[] = {{"#UBP", 2, 101}, {"#UBS", 2, 101}, {"#UDN", 5, 101}, {"#UDE", 5, 102},
                        {"#UDH", 5, 103}, {"#USD", 5, 101}, {"#UCD", 3, 101}, {"#UPM", 1, 101}};
    // Each number as written, and the whole number the game takes: past an int, and past the
    // reader's fixed format (about 92,233,720,368), it stands at the end of its own sign. Those
    // past the format load the same stage as an int's end, which is played already: they are
    // checked up to the stage's values.
    const struct {
        std::string text;
        int whole;
        bool played;
    } values[] = {
        {"0", 0, true},
        {"-1", -1, true},
        {"-2147483648", INT_MIN, true},
        {"2147483647", INT_MAX, true},
        {"2147483648", INT_MAX, true},
        {"99999999999", INT_MAX, false},
        {"-99999999999", INT_MIN, false},
        {std::string(200, '9'), INT_MAX, false},
    };
    for (const Key& key : keys) {
        for (const auto& value : values) {
            std::string line = std::string(key.name) + " = ";
            for (int i = 0; i < key.count; ++i)
                line.append(i == 0 ? "" : ",").append(value.text);
            SCOPED_TRACE(line.substr(0, 80));
            const int n = value.whole;
            m_Log.clear();
            m_Boxes.clear();
            StandardStage(120, 100);   // small: each stage load touches every pixel
            const bool cellKey = key.name == std::string("#UBS");
            if (cellKey) {   // a stage of no size divides by any cell
                AddPicture("Back.jpg", FakePicture{});
                AddPicture("Block.qga", FakePicture{});
            }
            Settings({line});
            m_Game.Initialize();
            Start(key.mode);
            if (cellKey && n < 1) {
                // A side below 1 is a slip, not a bound: the stage does not load and the box names the key.
                EXPECT_TRUE(RunToEnd());
                ASSERT_EQ(m_Boxes.size(), 1u);
                EXPECT_NE(m_Boxes[0].find("#UBS"), std::string::npos) << m_Boxes[0];
                continue;
            }
            ASSERT_TRUE(RunUntil(SCENE(SceneReady)));
            EXPECT_TRUE(m_Boxes.empty());
            if (key.name == std::string("#UBP")) {
                EXPECT_EQ(m_Game.m_StageX, std::clamp(n, -1000000, 1000000));
                EXPECT_EQ(m_Game.m_StageY, std::clamp(n, -1000000, 1000000));
            } else if (cellKey) {
                EXPECT_EQ(m_Game.m_CellWidth, std::min(n, 32767));
                EXPECT_EQ(m_Game.m_CellHeight, std::min(n, 32767));
            } else if (key.name == std::string("#USD")) {
                EXPECT_EQ(m_Game.m_MinSpeed, std::clamp(n, 256, 32000));
                EXPECT_EQ(m_Game.m_DecayDivisor, n >= 1 ? n : 500);
                EXPECT_EQ(m_Game.m_BlockBoost, n);
                EXPECT_EQ(m_Game.m_RacketBoost, n);
            } else if (key.count == 5) {
                EXPECT_EQ(m_Game.m_Lives, std::clamp(n, -999999999, 999999999));
                EXPECT_EQ(m_Game.m_StepsPerFrame, std::clamp(n, 1, 999));
                EXPECT_EQ(m_Game.m_ClearPercent, n);
                // Easy and Hard are offered for a ball count of 1 or more.
                bool easy = false, hard = false;
                m_Game.ReadDifficultyOffers(&easy, &hard);
                EXPECT_EQ(easy || hard, key.mode != 101 && n >= 1);
            } else if (key.name == std::string("#UCD")) {
                // A track of 1 or more plays from the CD; else the music files (none here).
                const std::vector<std::string> music = MusicCalls();
                EXPECT_EQ(std::count(music.begin(), music.end(), "PrepareMusic :" + std::to_string(n)), n >= 1 ? 1 : 0);
            } else if (key.name == std::string("#UPM")) {
                EXPECT_EQ(m_Game.m_Invincible, n > 0);
            }
            if (!value.played) {
                m_Core.SystemMode = 0;
                continue;
            }
            Click();
            ASSERT_EQ(m_Game.m_Scene, SCENE(ScenePlay));
            for (const int mouseX : {0, m_Game.m_StageX + 200, 639}) {
                m_Host.m_MouseX = mouseX;
                for (int frame = 0; frame < 40 && m_Game.m_Scene == SCENE(ScenePlay); ++frame)
                    Frame();
            }
            if (m_Game.m_Scene == SCENE(ScenePlay)) {
                m_Game.m_Miss = true;
                Frame();
            }
            // Whatever came (the next ball, the game over, a clear at 0 %), a ball comes again.
            bool ready = false;
            for (int frame = 0; frame < 3000 && !ready; ++frame) {
                if (frame % 2 == 0)
                    Click();
                else
                    Frame();
                ready = m_Game.m_Scene == SCENE(SceneReady) && m_Core.SystemMode > 0;
            }
            EXPECT_TRUE(ready);
            m_Core.SystemMode = 0;
        }
    }
}

} // namespace
