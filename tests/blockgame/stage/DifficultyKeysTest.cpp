/*
 * Tests how the difficulty keys #UDN, #UDE and #UDH are read from the settings file, and how
 * numbered pictures are looked up. Each key holds the lives, then steps per frame and clear
 * percentage for the first game, then the same pair for the second game. The mode chooses which
 * key applies. The firstGame argument chooses which pair is read, and lives are set only for a
 * first game.
 */
#include "blockgame/StageFixture.h"

namespace {

using DifficultyKeysTest = StageTest;

TEST_F(DifficultyKeysTest, EasyAndHardAreOfferedWithFiveValuesAndLives)
{
    struct Case {
        std::vector<std::string> lines;
        bool easy, hard;
    };
    // Easy or hard is offered only when its key has all five values and at least one life. Lives
    // of 0 or a two-value line are not offered; lives of 1 are.
    const Case cases[] = {
        {{}, false, false},
        {{"#UDE = 0,12,70,12,70", "#UDH = 3,20,90,25,95"}, false, true},
        {{"#UDE = 5,10,60,10,60", "#UDH = 3,20"}, true, false},
        {{"#UDE = 5,10,60,10,60", "#UDH = 1,20,90,25,95"}, true, true},
    };
    for (const Case& c : cases) {
        Settings(c.lines);
        bool easy = true, hard = true;
        m_Game.ReadDifficultyOffers(&easy, &hard);
        EXPECT_EQ(easy, c.easy) << testing::PrintToString(c.lines);
        EXPECT_EQ(hard, c.hard) << testing::PrintToString(c.lines);
    }
}

TEST_F(DifficultyKeysTest, TheModeChoosesTheKeyAndTheGameItsValues)
{
    Settings({"#UDN = 4,16,75,17,85", "#UDE = 9,10,60,11,65", "#UDH = 2,20,90,21,95"});
    struct Case {
        int mode;
        bool firstGame;
        int lives, steps, clear;
    };
    // The last digit of the mode picks the key: 0 or 1 normal, 2 easy, 3 hard. The firstGame
    // argument, not the mode's tens digit, picks the value pair, as 112 with true shows.
    const Case cases[] = {
        {100, true, 4, 16, 75}, {101, true, 4, 16, 75}, {111, false, 4, 17, 85}, {102, true, 9, 10, 60},
        {112, true, 9, 10, 60}, {103, true, 2, 20, 90}, {113, false, 2, 21, 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        m_Core.SystemMode = c.mode;
        m_Game.m_Lives = m_Game.m_StartingLives = c.lives;   // the second game keeps its lives
        m_Game.ReadDifficulty(c.firstGame);
        EXPECT_EQ(m_Game.m_Lives, c.lives);
        EXPECT_EQ(m_Game.m_StepsPerFrame, c.steps);
        EXPECT_EQ(m_Game.m_ClearPercent, c.clear);
    }
    // A second game leaves the lives alone: they stay at 1 instead of returning to 4.
    m_Core.SystemMode = 101;
    m_Game.m_Lives = 1;
    m_Game.ReadDifficulty(false);
    EXPECT_EQ(m_Game.m_Lives, 1);
}

TEST_F(DifficultyKeysTest, SpeedsOutsideOneTo999AreBounded)
{
    m_Core.SystemMode = 101;
    // Steps per frame are bounded to 1..999: 0 becomes 1 for the first game, and 5000 becomes 999
    // for the second.
    Settings({"#UDN = 3,0,80,5000,80"});
    m_Game.ReadDifficulty(true);
    EXPECT_EQ(m_Game.m_StepsPerFrame, 1);
    m_Game.ReadDifficulty(false);
    EXPECT_EQ(m_Game.m_StepsPerFrame, 999);
}

TEST_F(DifficultyKeysTest, MissingKeyGivesDefaultsAndTooFewKeepsTheValues)
{
    m_Core.SystemMode = 101;
    Settings({"#UDN = 3,12,70,12,70"});
    m_Game.ReadDifficulty(true);
    // A line with too few values changes nothing: lives 3, the hand-set 33 steps and 70 percent
    // all survive. With no key at all, the defaults are 7 lives, 15 steps and 80 percent, and
    // StartingLives follows.
    Settings({"#UDN = 3,12"});
    m_Game.m_StepsPerFrame = 33;
    m_Game.ReadDifficulty(true);
    EXPECT_EQ(m_Game.m_Lives, 3);
    EXPECT_EQ(m_Game.m_StepsPerFrame, 33);
    EXPECT_EQ(m_Game.m_ClearPercent, 70);
    Settings({});
    m_Game.ReadDifficulty(true);
    EXPECT_EQ(m_Game.m_Lives, 7);
    EXPECT_EQ(m_Game.m_StartingLives, 7);
    EXPECT_EQ(m_Game.m_StepsPerFrame, 15);
    EXPECT_EQ(m_Game.m_ClearPercent, 80);
}

TEST_F(DifficultyKeysTest, PicturesAreFoundAsJpgBeforeBmpWithTheirNumber)
{
    AddFile("Start.bmp");
    AddFile("Start1.jpg");
    AddFile("Start1.bmp");
    std::string name = "Start";
    // Number 0 means no suffix. For each name, .jpg is tried before .bmp. On success the name is
    // rewritten with the folder prefix; on failure the call returns false and leaves the name as
    // it was.
    EXPECT_TRUE(m_Game.FindPictureFile(name, 0));
    EXPECT_EQ(name, "F/Start.bmp");
    name = "Start";
    EXPECT_TRUE(m_Game.FindPictureFile(name, 1));
    EXPECT_EQ(name, "F/Start1.jpg");
    name = "Start";
    EXPECT_FALSE(m_Game.FindPictureFile(name, 2));
    EXPECT_EQ(name, "Start");
}

} // namespace
