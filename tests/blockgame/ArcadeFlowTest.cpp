/*
 * Drives the block game's scenes frame by frame against recording fakes, checking their order, the
 * music and effect calls, the boxes shown and the results handed back to the host. The fixture's
 * helpers reach play, lose the last ball and pass a clear's bonus; each test sets up a stage
 * folder before Start.
 */
#include "blockgame/SceneFixture.h"

#include <sys/stat.h>

namespace {

class ArcadeFlowTest : public SceneTest {
protected:
    // Runs frames until the ready scene; a click then enters play.
    void ReachPlay()
    {
        ASSERT_TRUE(RunUntil(SCENE(SceneReady)));
        Click();
        ASSERT_EQ(m_Game.m_Scene, SCENE(ScenePlay));
    }
    // With one life left, the miss on the next frame loses the last ball, and the click then moves
    // on.
    void LoseLastBall()
    {
        m_Game.m_Lives = 1;
        m_Game.m_Miss = true;
        Frame();
        Click();
    }
    // Sets the clear flag, runs to the bonus scene, clicks through it and runs one frame into the
    // next game.
    void ClearAndPassBonus()
    {
        m_Game.m_Clear = true;
        ASSERT_TRUE(RunUntil(SCENE(SceneBonus)));
        Click();
        Frame();   // the next game
    }
};

TEST_F(ArcadeFlowTest, TitlePicturesShowOneAfterAnotherWithTheTitleMusicOnce)
{
    StandardStage();
    AddFile("Start.jpg");
    AddFile("Start1.bmp");
    AddFile("Start.ogg");
    Start(101);
    Frame();   // dispatch
    Frame();   // game start
    Frame();   // the first title picture at once
    EXPECT_TRUE(Logged("L1 LoadFile F/Start.jpg"));
    // The title music is prepared and played once, after the fade time is set and earlier music
    // stopped.
    EXPECT_EQ(MusicCalls(), (std::vector<std::string>{"SetMusicFadeTime 600", "StopMusic", "PrepareMusic F/Start.ogg",
                                                      "PlayMusic once"}));
    Frame();
    EXPECT_FALSE(Logged("L1 LoadFile F/Start1.bmp"));
    Click();
    EXPECT_TRUE(Logged("L1 LoadFile F/Start1.bmp"));
    // After the click both pictures have shown with that transition, so it is counted twice.
    EXPECT_EQ(Count("ScreenTransition 46 16"), 2);
    Frame();
    EXPECT_FALSE(Logged("L1 LoadFile :BackCG.qan"));
    Click();   // no Start2: the music fades and the stage loads
    EXPECT_EQ(MusicCalls().back(), "FadeOutMusic -1");
    Frame();
    EXPECT_TRUE(Logged("L1 LoadFile :BackCG.qan"));
    EXPECT_TRUE(Logged("ScreenTransition 26 16"));
}

TEST_F(ArcadeFlowTest, GameMusicLoopsAfterTheJingleAndFadesAtTheMiss)
{
    StandardStage();
    AddFile("Bgm.ogg");
    Start(101);
    // While the jingle sounds, the music is only prepared; it plays looping on the first frame
    // after the jingle ends.
    m_Sound.m_EffectPlaying = true;   // the ball-appear jingle sounds
    ASSERT_TRUE(RunUntil(SCENE(SceneReady)));
    Frame();
    EXPECT_EQ(MusicCalls(), (std::vector<std::string>{"SetMusicFadeTime 600", "FadeOutMusic -1", "StopMusic",
                                                      "PrepareMusic F/Bgm.ogg"}));
    m_Sound.m_EffectPlaying = false;
    Frame();
    EXPECT_EQ(MusicCalls().back(), "PlayMusic loop");
    Click();
    EXPECT_FALSE(Logged("StopEffect 2"));   // already playing
    m_Game.m_Miss = true;
    Frame();
    EXPECT_EQ(MusicCalls().back(), "FadeOutMusic -1");
    // The loop is started once; the miss fades it rather than starting it again.
    EXPECT_EQ(Count("PlayMusic loop"), 1);
}

TEST_F(ArcadeFlowTest, AClickDuringTheJingleStopsItAndStartsTheMusic)
{
    StandardStage();
    AddFile("Bgm.mid");
    Start(101);
    m_Sound.m_EffectPlaying = true;
    ASSERT_TRUE(RunUntil(SCENE(SceneReady)));
    // The log is cleared so only the click's calls are checked: the jingle's effect stops and the
    // music plays looping at once.
    m_Log.clear();
    Click();
    EXPECT_EQ(Matching("StopEffect"), std::vector<std::string>{"StopEffect 2"});
    EXPECT_EQ(MusicCalls(), std::vector<std::string>{"PlayMusic loop"});
    EXPECT_TRUE(Logged("L6 SetStringVisible 0,0"));
    EXPECT_TRUE(Logged("ScreenTransition 0 256"));
}

TEST_F(ArcadeFlowTest, AFailedStageEndsTheGameWithNine)
{
    StandardStage();
    RemoveFile("Ball.qga");
    Start(101);
    // A missing ball picture ends the run within 20 frames with result 9 and one box.
    ASSERT_TRUE(RunToEnd(20));
    EXPECT_EQ(m_Core.InnerResult, 9);
    EXPECT_EQ(m_Boxes, std::vector<std::string>{"ボール画像１（Ball.qga）がありません."});
    // The host hears of the failure before the box shows: a play whose display is lost while the
    // box waits has not started, and leaves the player's files as they were.
    EXPECT_EQ(m_FailedLoadsHeardAtBoxes, std::vector<long>{1});
}

// A typo in the cell size: the game ends with the box that names the key and its rule (the
// terminal hears the box's text), never silently.
TEST_F(ArcadeFlowTest, AWrongCellSizeEndsTheGameWithABoxNamingTheKey)
{
    const std::string key = "F/Game.qls の #UBS（ブロックの大きさ）";
    const std::string count = key + "には横幅と縦幅の2つの数がなくてはなりません.";
    const auto below = [&](const char* sides) { return key + "の" + sides + "は1pixel以上でなくてはなりません."; };
    struct Case {
        const char* line;
        std::string box;   // empty: the stage loads
    };
    // Zero, negative, fractional and minimum-int sizes and a single number each expect a box built
    // from the key; 1,1 and a third number let the stage load.
    const Case cases[] = {
        {"#UBS=0,20", below("横幅")},
        {"#UBS = 0,0", below("横幅と縦幅")},
        {"#UBS = 20,-4", below("縦幅")},
        {"#UBS = -20,-20", below("横幅と縦幅")},
        {"#UBS = 0.5,20", below("横幅")},
        {"#UBS = 20,-2147483648", below("縦幅")},
        {"#UBS = 20", count},
        {"#UBS = 1,1", ""},
        {"#UBS = 20,20,20", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        StandardStage();
        Settings({c.line});
        m_Boxes.clear();
        // Each case starts from a fresh game, so no cells remain from the last one.
        m_Game.Initialize();
        Start(101);
        if (c.box.empty()) {
            EXPECT_TRUE(RunUntil(SCENE(SceneReady)));
            EXPECT_TRUE(m_Boxes.empty());
            m_Core.SystemMode = 0;
            continue;
        }
        ASSERT_TRUE(RunToEnd(20));
        EXPECT_EQ(m_Core.InnerResult, 9);
        EXPECT_EQ(m_Boxes, std::vector<std::string>{c.box});
        EXPECT_TRUE(m_Game.m_Cells.empty());
    }
}

TEST_F(ArcadeFlowTest, ClickInterruptReturnsMinusOneAndLeavesTheStage)
{
    StandardStage();
    Start(101);
    ASSERT_TRUE(RunUntil(SCENE(SceneReady)));
    m_Log.clear();
    // Fixed step is turned on first, so the test shows the abort turns it off again.
    m_Host.m_FixedStep = true;
    m_Host.m_Abort = true;
    Frame();
    EXPECT_EQ(m_Core.InnerResult, -1);
    EXPECT_EQ(m_Core.SystemMode, 0);
    EXPECT_FALSE(m_Host.m_FixedStep);
    EXPECT_TRUE(m_Log.empty());   // nothing cleared
    EXPECT_EQ(m_Game.m_Scene, SCENE(SceneDispatch));
}

TEST_F(ArcadeFlowTest, ScenesWaitWhileTheLayerManagerIsBusy)
{
    StandardStage();
    Start(101);
    // While the layers are busy, ten frames stay in dispatch; the first idle frame moves to game
    // start.
    m_Layers.m_Idle = false;
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(m_Game.m_Scene, SCENE(SceneDispatch));
    m_Layers.m_Idle = true;
    Frame();
    EXPECT_EQ(m_Game.m_Scene, SCENE(SceneGameStart));
}

TEST_F(ArcadeFlowTest, GameOverStartsAgainInTheFolderTheScriptHandedOver)
{
    // F goes on to G after a clear; a game over in G starts F again; a clear in G without
    // "$UNS" starts G again.
    StandardStage();
    Settings({"$UNS = \"G\""});
    ::mkdir((m_Dir + "/G").c_str(), 0755);
    for (const char* name : {"Back.jpg", "Block.qga", "Racket.qga", "Ball.qga"}) {
        Put(std::string("G/") + name, "x");
        m_Layers.m_Files[std::string("G/") + name] = m_Layers.m_Files[std::string("F/") + name];
    }
    Start(101);
    ReachPlay();
    ClearAndPassBonus();
    EXPECT_EQ(m_Core.SystemStr, "G");
    EXPECT_EQ(m_Core.SystemMode, 101);
    ReachPlay();
    EXPECT_TRUE(Logged("L1 LoadFile :BackCG.qan"));
    // Play in G shows G's own background picture in the proxy.
    EXPECT_EQ(ProxyLines(":BackCG.qan")[0], "$CGF = \"G/Back.jpg\"");
    ClearAndPassBonus();
    EXPECT_EQ(m_Core.SystemStr, "G");   // the folder just played
    EXPECT_EQ(m_Core.SystemMode, 100);
    ReachPlay();
    LoseLastBall();
    EXPECT_EQ(m_Core.SystemStr, "F");
    EXPECT_EQ(m_Core.SystemMode, 100);
}

TEST_F(ArcadeFlowTest, AnEmptyFolderIsTheGameFolder)
{
    m_Host.m_GameFolder = "F";
    StandardStage();
    // An empty folder argument falls back to the host's game folder F, both in play and after the
    // game ends.
    Start(101, "");
    ReachPlay();
    EXPECT_EQ(m_Core.SystemStr, "F");
    LoseLastBall();
    Frame();
    EXPECT_EQ(m_Core.SystemStr, "F");
}

TEST_F(ArcadeFlowTest, SecondGameFollowsTheFirstClearWithItsLives)
{
    StandardStage();
    AddPicture("Block2.qga", Blocks(400, 300));
    AddFile("Bonus.jpg");
    // Its 16 and 90 reappear below as the steps per frame and clear percent of the second game.
    Settings({"#UDN = 4,15,80,16,90"});
    Start(101);
    ReachPlay();
    m_Game.m_Lives = 2;
    m_Game.m_Clear = true;
    Frame();
    EXPECT_NE(ProxyLines(":MsgText.qst")[0].find("1st Game Clear!!"), std::string::npos);
    ASSERT_TRUE(RunUntil(SCENE(SceneBonus)));
    EXPECT_TRUE(Logged("L5 DiscardPrepared"));
    EXPECT_TRUE(Logged("L2 DiscardPrepared"));
    Click();
    ASSERT_TRUE(RunUntil(SCENE(SceneReady)));
    EXPECT_FALSE(Logged("L1 LoadFile F/Bonus.jpg"));
    EXPECT_FALSE(m_Game.m_FirstGame);
    EXPECT_EQ(m_Game.m_Lives, 2);
    EXPECT_EQ(m_Game.m_StepsPerFrame, 16);
    EXPECT_EQ(m_Game.m_ClearPercent, 90);
    EXPECT_EQ(ProxyLines(":BlockCG.qan")[0], "$CGF = \"F/Block2.qga\"");
}

TEST_F(ArcadeFlowTest, QueriesAfterAGameDoNotFadeTheScriptsMusic)
{
    StandardStage();
    AddFile("Bgm.ogg");
    Settings({"$UNS = \":END\""});
    Start(111);
    ReachPlay();
    m_Game.m_Miss = true;
    Frame();
    Click();
    ASSERT_TRUE(RunToEnd(5));
    m_Log.clear();
    // A later run in mode 108 after the game must make no music call.
    Start(108);
    ASSERT_TRUE(RunToEnd(5));
    EXPECT_TRUE(MusicCalls().empty());
}

} // namespace
