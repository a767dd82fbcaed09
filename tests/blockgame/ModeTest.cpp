/*
 * Checks what the block game does with the mode handed over through SystemMode and what it leaves
 * in InnerResult once SystemMode is back at 0. Modes 108 and 109 are queries that end within a few
 * frames, 100 asks the difficulty before playing, 111 and 112 are one-shot games, and mode 5 hands
 * back at once. EndFolderTest plays mode 101 with "$UNS" set to ":END" and one ball, so a single
 * miss ends the game and a clear leads to the bonus pictures.
 */
#include "blockgame/SceneFixture.h"

namespace {

using ModeTest = SceneTest;

TEST_F(ModeTest, ScreenQueryAnswersWhetherTheScreenIsNot640Wide)
{
    // On the fixture's 640 x 480 screen the answer is 0.
    Start(108);
    ASSERT_TRUE(RunToEnd(10));
    EXPECT_EQ(m_Core.InnerResult, 0);
    EXPECT_TRUE(m_Core.SystemStr.empty());
    // At 800 wide the answer is 1; the query plays no music.
    SetScreenSize({800, 600});
    Start(108);
    ASSERT_TRUE(RunToEnd(10));
    EXPECT_EQ(m_Core.InnerResult, 1);
    EXPECT_TRUE(MusicCalls().empty());
}

TEST_F(ModeTest, DifficultyQueryWithoutOffersAnswersNormalAtOnce)
{
    // A ball count of 0 offers no Easy, so no dialog opens and the answer is 111 at once, though
    // the dialog transition is still set.
    Settings({"#UDE = 0,10,60,10,60"});
    Start(109);
    ASSERT_TRUE(RunToEnd(10));
    EXPECT_EQ(m_Core.InnerResult, 111);
    EXPECT_TRUE(Matching("OpenDialog").empty());
    EXPECT_TRUE(Logged("DialogTransition 30 8"));
}

TEST_F(ModeTest, DifficultyQueryAsksWithThreeChoices)
{
    Settings({"#UDE = 5,10,60,10,60", "#UDH = 3,20,90,20,90"});
    struct Case {
        int answer, result;
    };
    // Answers 100, 101 and 102 pick the first, second and third choice (EASY, NORMAL, HARD) and
    // give 112, 111 and 113; any other answer, here -2, counts as 111.
    for (const Case c : {Case{100, 112}, Case{101, 111}, Case{102, 113}, Case{-2, 111}}) {
        // Cleared each round so Matching sees only this round's dialog.
        m_Log.clear();
        Start(109);
        ASSERT_TRUE(RunUntil(SCENE(SceneQueryAnswer), 10));
        EXPECT_EQ(Matching("OpenDialog"),
                  std::vector<std::string>{"OpenDialog :ThreeSel.qdg 225,192 <COL=\"FFFF80\"><FONT=0><B></I>【難易度選択】"
                                           "?<FONT=1><I><B>ＥＡＳＹ?<FONT=1><I><B>ＮＯＲＭＡＬ?<FONT=1><I><B>　ＨＡＲＤ?"});
        // Set only once the answer scene is reached, which waits for it.
        m_Core.LastSelect = c.answer;
        ASSERT_TRUE(RunToEnd(10));
        EXPECT_EQ(m_Core.InnerResult, c.result) << c.answer;
    }
}

TEST_F(ModeTest, ArcadeWithOnlyHardAsksNormalOrHardAndPlaysHard)
{
    StandardStage();
    Settings({"#UDH = 3,20,90,20,90"});
    Start(100);
    ASSERT_TRUE(RunUntil(SCENE(SceneDifficultyAnswer)));
    // With only Hard offered, the dialog has two choices and sits 10 pixels lower than the
    // three-choice one (225,202 against 225,192).
    EXPECT_EQ(Matching("OpenDialog"),
              std::vector<std::string>{"OpenDialog :TwoSel.qdg 225,202 <COL=\"FFFF80\"><FONT=0><B></I>【難易度選択】"
                                       "?<FONT=1><I><B>ＮＯＲＭＡＬ?<FONT=1><I><B>　ＨＡＲＤ?"});
    Frame();   // no answer yet: the scene waits
    EXPECT_EQ(m_Game.m_Scene, SCENE(SceneDifficultyAnswer));
    // 101 is the second choice, HARD, so the mode becomes 103 and the #UDH numbers apply: 3 balls
    // and 20 steps per frame.
    m_Core.LastSelect = 101;
    ASSERT_TRUE(RunUntil(SCENE(SceneReady)));
    EXPECT_EQ(m_Core.SystemMode, 103);
    EXPECT_EQ(m_Game.m_Lives, 3);
    EXPECT_EQ(m_Game.m_StepsPerFrame, 20);
}

TEST_F(ModeTest, OtherModesHandBackAtOnce)
{
    Start(5);
    Frame();
    EXPECT_EQ(m_Core.SystemMode, 0);
    EXPECT_TRUE(m_Core.SystemStr.empty());
}

TEST_F(ModeTest, OneShotGameEndsAtTheFirstMissWithNine)
{
    StandardStage();
    Settings({"#UDN = 5,15,80,15,80"});
    // Start.jpg exists, yet the test checks it is never loaded.
    AddFile("Start.jpg");   // no title pictures in one-shot modes
    Start(111);
    ASSERT_TRUE(RunUntil(SCENE(SceneReady)));
    EXPECT_FALSE(Logged("L1 LoadFile F/Start.jpg"));
    EXPECT_TRUE(Logged("L6 LoadFile :MsgText.qst"));
    EXPECT_NE(ProxyLines(":MsgText.qst")[0].find("<GCOL=\"\"4400FF\"\">LIFE 5\""), std::string::npos);
    Click();
    ASSERT_EQ(m_Game.m_Scene, SCENE(ScenePlay));
    m_Game.m_Miss = true;
    Frame();
    EXPECT_EQ(m_Game.m_Scene, SCENE(SceneAfterMiss));
    // The 5 balls from #UDN, less the miss.
    EXPECT_EQ(m_Game.m_Lives, 4);
    EXPECT_NE(ProxyLines(":MsgText.qst")[0].find("Miss!!"), std::string::npos);
    EXPECT_TRUE(Logged("PlayEffect 3"));
    Frame();
    // One frame after the miss the game still runs as mode 111 until a click.
    EXPECT_EQ(m_Core.SystemMode, 111);   // waits for a click
    Click();
    // The click loads black into layer 0 and starts screen transition 46 before the game hands
    // back 9.
    EXPECT_TRUE(Logged("L0 LoadFile <:000000:>"));
    EXPECT_TRUE(Logged("ScreenTransition 46 32"));
    ASSERT_TRUE(RunToEnd(5));
    EXPECT_EQ(m_Core.InnerResult, 9);
}

TEST_F(ModeTest, OneShotClearReturnsZeroWithoutBonusPictures)
{
    StandardStage();
    AddFile("Bonus.jpg");
    // Both one-shot modes play the same stage; each round clears the log and starts again.
    for (const int mode : {112, 111}) {
        SCOPED_TRACE(mode);
        m_Log.clear();
        Start(mode);
        ASSERT_TRUE(RunUntil(SCENE(SceneReady)));
        Click();
        m_Game.m_Clear = true;
        Frame();
        EXPECT_TRUE(Logged("PlayEffect 5"));
        EXPECT_NE(ProxyLines(":MsgText.qst")[0].find("Game Clear!!"), std::string::npos);
        ASSERT_TRUE(RunUntil(SCENE(SceneBonus)));
        Click();
        ASSERT_TRUE(RunToEnd(5));
        EXPECT_EQ(m_Core.InnerResult, 0);
        // Bonus.jpg exists, but no bonus picture is loaded in a one-shot mode.
        EXPECT_FALSE(Logged("L1 LoadFile F/Bonus.jpg"));
    }
}

class EndFolderTest : public SceneTest {
protected:
    void PlayToReady()
    {
        StandardStage();
        // A #UDN ball count of 1 means the first miss leaves no balls.
        Settings({"$UNS = \":END\"", "#UDN = 1,15,80,15,80"});
        Start(101);
        ASSERT_TRUE(RunUntil(SCENE(SceneReady)));
        Click();
        ASSERT_EQ(m_Game.m_Scene, SCENE(ScenePlay));
    }
};

TEST_F(EndFolderTest, GameOverReturnsNine)
{
    PlayToReady();
    m_Game.m_Miss = true;
    Frame();
    // With no ball left, the game over text shows and effect 4 plays instead of the miss effect 3.
    EXPECT_NE(ProxyLines(":MsgText.qst")[0].find("― Game Over ―"), std::string::npos);
    EXPECT_TRUE(Logged("PlayEffect 4"));
    Click();
    ASSERT_TRUE(RunToEnd(5));
    EXPECT_EQ(m_Core.InnerResult, 9);
}

TEST_F(EndFolderTest, ClearAfterTheBonusPicturesReturnsZero)
{
    AddFile("Bonus.jpg");
    AddFile("Bonus1.bmp");
    PlayToReady();
    // Clear is set before any play frame runs; RunUntil runs them.
    m_Game.m_Clear = true;
    ASSERT_TRUE(RunUntil(SCENE(SceneBonus)));
    Click();
    EXPECT_TRUE(Logged("L1 LoadFile F/Bonus.jpg"));
    EXPECT_TRUE(Logged("ScreenTransition 60 8"));
    EXPECT_TRUE(Logged("PlayEffect 6"));
    // A frame without a click stays on the first bonus picture.
    Frame();
    EXPECT_FALSE(Logged("L1 LoadFile F/Bonus1.bmp"));
    Click();
    EXPECT_TRUE(Logged("L1 LoadFile F/Bonus1.bmp"));
    // The click past the last bonus picture ends the game with 0.
    Click();
    ASSERT_TRUE(RunToEnd(5));
    EXPECT_EQ(m_Core.InnerResult, 0);
}

} // namespace
