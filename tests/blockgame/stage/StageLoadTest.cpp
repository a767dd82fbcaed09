/*
 * Tests LoadStage against the fake layers. It covers the grid, layers, racket and ball built from
 * the standard stage; the definition text written to proxy files; cell codes taken from block
 * opacity; the shaded block copy; keys for cell size, origin and ball tuning; the single error box
 * of each failed load; second-game pictures; sounds; and music. A BoxRecorder fixture member
 * captures each message box, answering with its default, so tests can count and compare the boxes.
 */
#include "blockgame/StageFixture.h"

#include "foundation/log/ErrorLog.h"
#include "platform/dialog/MessageBox.h"

namespace {

// Records the message boxes of one test.
class BoxRecorder {
public:
    // The responder records each box as caption, colon, text, and answers with the request's
    // default so loading carries on. The previous responder is kept and restored by the
    // destructor, so recording lasts exactly one test.
    BoxRecorder()
        : m_Previous(SetMessageBoxResponder([this](const CMessageBoxRequest& request) {
              m_Boxes.push_back(request.caption + ":" + request.text);
              return request.defaultAnswer;
          }))
    {
    }
    ~BoxRecorder() { SetMessageBoxResponder(std::move(m_Previous)); }
    std::vector<std::string> m_Boxes;

private:
    MessageBoxResponder m_Previous;
};

class StageLoadTest : public StageTest {
protected:
    BoxRecorder m_Boxes;
};

TEST_F(StageLoadTest, StandardStageBuildsGridLayersRacketAndBall)
{
    StandardStage();
    ASSERT_TRUE(Load());
    EXPECT_TRUE(m_Boxes.m_Boxes.empty());
    // 400 / 20 gives 20 columns and 300 / 20 gives 15 rows. The top three rows of 20 columns hold
    // the 60 counted cells.
    EXPECT_EQ(m_Game.m_Columns, 20);
    EXPECT_EQ(m_Game.m_Rows, 15);
    EXPECT_EQ(m_Game.m_Cells.size(), 300u);
    EXPECT_EQ(m_Game.m_Total, 60);
    EXPECT_EQ(m_Game.GetCell(0, 2), 3);
    EXPECT_EQ(m_Game.GetCell(0, 3), 0);
    // Centred on the 640 x 480 screen.
    EXPECT_EQ(m_Game.m_StageX, 120);
    EXPECT_EQ(m_Game.m_StageY, 90);
    EXPECT_TRUE(Logged("L0 LoadFile <:000000:>"));
    EXPECT_TRUE(Logged("L1 LoadFile :BackCG.qan"));
    EXPECT_TRUE(Logged("L1 SetPosition 120,90"));
    EXPECT_TRUE(Logged("L2 AddDrawHandles 52"));
    EXPECT_TRUE(Logged("L2 StartAnime 0,0"));
    EXPECT_EQ(ProxyLines(":BackCG.qan"), (std::vector<std::string>{"$CGF = \"F/Back.jpg\"", "#ALL = 0,0"}));
    // Racket: top = 300 - 10 - 10 on the stage; the ball on it, centred.
    EXPECT_TRUE(Logged("L5 SetCellPosition 0 290,370"));
    // The ball is centred on the racket: x 200 - 5 + 120 = 315, y 280 - 10 + 90 = 360.
    EXPECT_TRUE(Logged("L3 SetCellPosition 2 315,360"));
    EXPECT_TRUE(Logged("L3 SetCellAlpha 0,32"));
    EXPECT_TRUE(Logged("L3 SetCellAlpha 1,64"));
    // Racket and ball are clipped to the stage on screen: 120,90 to 120 + 400, 90 + 300.
    EXPECT_TRUE(Logged("L5 SetCellClip 0 120,90 520,390"));
    EXPECT_TRUE(Logged("L3 SetCellClip 2 120,90 520,390"));
    // Probes 0 to 3 are the ball's top middle, bottom middle, left middle and right middle on its
    // 10 x 10 box. Probes 4 to 7 are inner points at 3 and 7.
    EXPECT_EQ(m_Game.m_ProbeX, (std::array<int, 8>{5, 5, 0, 10, 3, 7, 3, 7}));
    EXPECT_EQ(m_Game.m_ProbeY, (std::array<int, 8>{0, 10, 5, 5, 3, 7, 7, 3}));
    // No Ball2.qga: the ball never penetrates.
    EXPECT_FALSE(m_Game.m_PenetrationEnabled);
    EXPECT_EQ(ProxyLines(":BallCG.qan")[1], "$CGF = \"F/Ball.qga\"");
    // The stage title as generated text, no sounds, no music.
    EXPECT_TRUE(Logged("L6 LoadFile :MsgText.qst"));
    EXPECT_TRUE(Logged("L6 SetStringPosition 0 220,220"));
    EXPECT_EQ(ProxyLines(":MsgText.qst")[0],
              "$STT = \"<FONT=1><COL=\"\"FFFFFF\"\"><GCOL=\"\"FFAA44\"\"><SHADOW=2,2><TRACK=-10><SIZE=28><G><S><B><I><O>"
              "Quillon Block Ver1.5\"");
    EXPECT_TRUE(Logged("ClearEffects"));
    EXPECT_FALSE(m_Game.m_MusicPrepared);
}

TEST_F(StageLoadTest, BlockDefinitionIsGolden)
{
    StandardStage();
    ASSERT_TRUE(Load());
    // The whole definition is compared, so any change to its text shows here. The #DIV line
    // carries the 20 x 20 cell size, which CellSizeAndOriginFromTheKeys changes to 16,8.
    EXPECT_EQ(ProxyLines(":BlockCG.qan"),
              (std::vector<std::string>{"$CGF = \"F/Block.qga\"", "$CGF = \"<400*300:000000:255>\"",
                                        "$CGF = \"<200*100:000000:255>\"", "#ALL = 0,0", "#ALL = 1,1",
                                        "#DIV = 2,2, 0,0, 20,20, 10,5"}));
    // With no Racket2.qga, the racket definition names Racket.qga for both of its pictures.
    EXPECT_EQ(ProxyLines(":RacketCG.qan"),
              (std::vector<std::string>{"$CGF = \"F/Racket.qga\"", "$CGF = \"F/Racket.qga\"", "#ALL = 0,0", "#ALL = 1,1",
                                        ":1", "@ADR 1,0,0", "@CWT 150", "@ADR 0,0,0", "@CED"}));
    EXPECT_EQ(ProxyLines(":BallEffectCG.qan"), (std::vector<std::string>{"$CGF = \"F/Ball.qga\"", "#ALL = 0,0"}));
}

TEST_F(StageLoadTest, QuotesInTheFolderNameAreDoubled)
{
    ::mkdir((m_Dir + "/A\"B").c_str(), 0755);
    m_Core.SystemStr = "A\"B";
    for (const char* name : {"Back.jpg", "Block.qga", "Racket.qga", "Ball.qga"})
        Put(std::string("A\"B/") + name, "x");
    m_Layers.m_Files["A\"B/Back.jpg"] = FakePicture::Filled(400, 300, 0xFF000000);
    m_Layers.m_Files["A\"B/Block.qga"] = Blocks(400, 300);
    m_Layers.m_Files["A\"B/Racket.qga"] = FakePicture::Filled(60, 10, 0xFFFFFFFF);
    m_Layers.m_Files["A\"B/Ball.qga"] = FakePicture::Filled(10, 10, 0xFFFFFFFF);
    ASSERT_TRUE(Load());
    // A double quote in the folder name is doubled inside the quoted $CGF value. Getting 20
    // columns shows the picture was still found.
    EXPECT_EQ(ProxyLines(":BlockCG.qan")[0], "$CGF = \"A\"\"B/Block.qga\"");
    EXPECT_EQ(m_Game.m_Columns, 20);   // the fake layer read the name back through the quotes
}

TEST_F(StageLoadTest, CellCodesFromTheBlockOpacity)
{
    StandardStage();
    FakePicture blocks = FakePicture::Filled(400, 300, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            blocks.At(x, y) = 0x64FFFFFF;   // cell (0, 0): opacity 100 only
    blocks.At(25, 5) = 0xB3000000;          // cell (1, 0): one pixel of 179
    blocks.At(45, 5) = 0xB2000000;          // cell (2, 0): one pixel of 178
    m_Layers.m_Files["F/Block.qga"] = blocks;
    ASSERT_TRUE(Load());
    // A single pixel with opacity 179 or more makes a cell solid (code 3). Any lower nonzero
    // opacity, even over the whole cell, gives code 2. Both kinds count toward the total.
    EXPECT_EQ(m_Game.GetCell(0, 0), 2);
    EXPECT_EQ(m_Game.GetCell(1, 0), 3);
    EXPECT_EQ(m_Game.GetCell(2, 0), 2);
    EXPECT_EQ(m_Game.GetCell(3, 0), 0);
    EXPECT_EQ(m_Game.m_Total, 3);
}

TEST_F(StageLoadTest, ShadedCopyIsTheYellowishGreyOfBlocksOverBackground)
{
    StandardStage();
    FakePicture blocks = FakePicture::Filled(400, 300, 0);
    blocks.At(0, 0) = 0xFF2040C0;   // opaque: R 0x20, G 0x40, B 0xC0
    blocks.At(1, 0) = 0x80FF0000;   // half red over grey 0x80
    m_Layers.m_Files["F/Block.qga"] = blocks;
    ASSERT_TRUE(Load());
    // Picture 1 of the block layer holds the shaded copy. In the values below, red and green are
    // twice the grey level Y, capped at 255, and blue is Y: 68 gives 0x88, 0x88, 0x44.
    CFakeBlockLayer& layer = m_Layers.Fake(2);
    // Y = (77 x 32 + 150 x 64 + 29 x 192) >> 8 = 68; red and green 136.
    EXPECT_EQ(layer.GetPixel(1, 0, 0), 0xFF888844u);
    // (255 x 128 + 128 x 127) / 255 = 191, 128 x 127 / 255 = 63: Y = (77 x 191 + 179 x 63) >> 8 = 101.
    EXPECT_EQ(layer.GetPixel(1, 1, 0), 0xFFCACA65u);
    // Untouched background: Y 128 (0x80), doubled 255.
    EXPECT_EQ(layer.GetPixel(1, 5, 5), 0xFFFFFF80u);
}

TEST_F(StageLoadTest, CellSizeAndOriginFromTheKeys)
{
    StandardStage(320, 240);
    Settings({"#UBS = 16,8", "#UBP = 10,20", "#UPM = 1", "$UNS = \"Next\""});
    ASSERT_TRUE(Load());
    // #UBS sets the cell size, so 320 / 16 = 20 columns and 240 / 8 = 30 rows. #UBP places the
    // stage directly, #UPM = 1 makes the ball invincible and $UNS names the next folder.
    EXPECT_EQ(m_Game.m_Columns, 20);
    EXPECT_EQ(m_Game.m_Rows, 30);
    EXPECT_EQ(m_Game.m_StageX, 10);
    EXPECT_EQ(m_Game.m_StageY, 20);
    EXPECT_TRUE(m_Game.m_Invincible);
    EXPECT_EQ(m_Game.m_NextFolder, "Next");
    EXPECT_EQ(ProxyLines(":BlockCG.qan")[5], "#DIV = 2,2, 0,0, 16,8, 10,5");
}

TEST_F(StageLoadTest, WithoutAnOriginTheStageIsCentredTruncatingOddMargins)
{
    struct Case {
        int width, height;
        const char* cells;
        int x, y;
    };
    // 241 / 2 and 181 / 2; past the screen, -5 / 2 and -3 / 2 (towards 0).
    for (const Case c : {Case{399, 299, "#UBS = 21,23", 120, 90}, Case{645, 483, "#UBS = 15,21", -2, -1}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Neither size is a multiple of 20, so each case sets cells that divide it: 399 = 21 x 19,
        // 299 = 23 x 13, 645 = 15 x 43, 483 = 21 x 23.
        StandardStage(c.width, c.height);
        Settings({c.cells});
        ASSERT_TRUE(Load());
        EXPECT_EQ(m_Game.m_StageX, c.x);
        EXPECT_EQ(m_Game.m_StageY, c.y);
    }
}

// Their wording: ArcadeFlowTest.
TEST_F(StageLoadTest, BadCellSizesFailWithOneBox)
{
    // A zero width, a negative height and a missing second value each fail the load with one box
    // and leave the grid empty.
    const char* cases[] = {"#UBS = 0,20", "#UBS = 20,-4", "#UBS = 20"};
    for (const char* line : cases) {
        SCOPED_TRACE(line);
        StandardStage();
        Settings({line});
        m_Boxes.m_Boxes.clear();
        EXPECT_FALSE(Load());
        EXPECT_EQ(m_Boxes.m_Boxes.size(), 1u);
        EXPECT_EQ(m_Game.m_Columns, 0);
        EXPECT_EQ(m_Game.m_Rows, 0);
        EXPECT_TRUE(m_Game.m_Cells.empty());
    }
}

TEST_F(StageLoadTest, BallTuningKeysWithTheirSafeBounds)
{
    struct Case {
        const char* line;
        int minimum, divisor, block, racket;
    };
    // The minimum is kept within 256..32000, so 40000 becomes 32000 and both -5 and 255 become
    // 256. A divisor of 0 or below becomes 500. The boosts are taken as written. A line with only
    // two values keeps all four defaults: 23000, 500, 10000, 5000.
    const Case cases[] = {
        {"#USD = 20000,300,8000,4000,0", 20000, 300, 8000, 4000},
        {"#USD = 40000,0,1,2,0", 32000, 500, 1, 2},
        {"#USD = -5,-7,1,2,0", 256, 500, 1, 2},
        {"#USD = 255,100,10000,5000,0", 256, 100, 10000, 5000},
        {"#USD = 1,2", 23000, 500, 10000, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        StandardStage();
        Settings({c.line});
        ASSERT_TRUE(Load());
        EXPECT_EQ(m_Game.m_MinSpeed, c.minimum);
        EXPECT_EQ(m_Game.m_DecayDivisor, c.divisor);
        EXPECT_EQ(m_Game.m_BlockBoost, c.block);
        EXPECT_EQ(m_Game.m_RacketBoost, c.racket);
    }
}

TEST_F(StageLoadTest, EachErrorBoxEndsTheLoadWithAnEmptyGrid)
{
    struct Case {
        const char* name;
        std::function<void(StageLoadTest&)> spoil;
        std::string text;
    };
    // Each case breaks one file after the standard stage is laid down, and gives the box text that
    // break must produce.
    const std::vector<Case> cases = {
        {"no background", [](StageLoadTest& t) { t.RemoveFile("Back.jpg"); },
         "背景ＣＧ（Back.jpg または Back.bmp）がありません."},
        {"second blocks of another size",
         [](StageLoadTest& t) { t.AddPicture("Block2.qga", FakePicture::Filled(200, 300, 0)); },
         "ブロックＣＧ（Block2.qga）と背景ＣＧ（Back.jpg）は同じ大きさでなくてはなりません."},
        {"width", [](StageLoadTest& t) { t.AddPicture("Back.jpg", FakePicture::Filled(410, 300, 0)); },
         "背景ＣＧ（Back.jpg）の横幅はブロックの横幅（標準では20pixel）の整数倍でなくてはなりません."},
        {"height", [](StageLoadTest& t) { t.AddPicture("Back.jpg", FakePicture::Filled(400, 310, 0)); },
         "背景ＣＧ（Back.jpg）の縦幅はブロックの縦幅（標準では20pixel）の整数倍でなくてはなりません."},
        {"no blocks", [](StageLoadTest& t) { t.RemoveFile("Block.qga"); }, "ブロックＣＧ（Block.qga）がありません."},
        {"blocks of another size", [](StageLoadTest& t) { t.AddPicture("Block.qga", FakePicture::Filled(400, 280, 0)); },
         "ブロックＣＧ（Block.qga）と背景ＣＧ（Back.jpg）は同じ大きさでなくてはなりません."},
        {"no racket", [](StageLoadTest& t) { t.RemoveFile("Racket.qga"); }, "ラケット画像（Racket.qga）がありません."},
        {"hit racket of another size",
         [](StageLoadTest& t) { t.AddPicture("Racket2.qga", FakePicture::Filled(61, 10, 0)); },
         "ラケット画像（Racket.qga）とヒット時のラケット画像（Racket2.qga）は同じ大きさでなくてはなりません."},
        {"no ball", [](StageLoadTest& t) { t.RemoveFile("Ball.qga"); }, "ボール画像１（Ball.qga）がありません."},
        {"penetrating ball of another size",
         [](StageLoadTest& t) { t.AddPicture("Ball2.qga", FakePicture::Filled(10, 11, 0)); },
         "ボール画像（Ball.qga）と貫通弾の時のボール画像（Ball2.qga）は同じ大きさでなくてはなりません."},
    };
    // Where the game runs: a box in the game folder of a game without a start script first
    // says why the block game was to start at all, whichever box it is.
    const std::string started = " 開始スクリプトがないので、組み込みのブロックゲームが始まるところでした.\n";
    struct Where {
        const char* what;
        const char* gameFolder;
        const char* projectFile; // written as F/GAME.QLS; null: none
        std::string heading;
    };
    // Only the box heading depends on where the game runs. No heading appears when another folder
    // is the game folder or when the project file names a start script. A heading appears when the
    // game folder has no project file, or has one without $GSS.
    const Where places[] = {
        {"a folder a script named", "Game", nullptr, ""},
        {"the game folder without Game.qls", "F", nullptr, "F にはプロジェクトファイル Game.qls がありません." + started},
        {"the game folder whose Game.qls names no start script", "F", "$GSX = \"F\\Start.qsn\"\r\n",
         "F/GAME.QLS には開始スクリプトの指定 ($GSS) がありません." + started},
        {"the game folder whose start script started the game", "F", "$GSS = \"F\\Start.qsn\"\r\n", ""},
    };
    for (const Where& where : places) {
        m_Host.m_GameFolder = where.gameFolder;
        std::remove((m_Dir + "/F/GAME.QLS").c_str());
        if (where.projectFile)
            Put("F/GAME.QLS", where.projectFile);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(where.what) + ": " + c.name);
            // Files added by an earlier case stay on disk, so the optional second pictures are
            // cleared before each case.
            for (const char* name : {"Block2.qga", "Racket2.qga", "Ball2.qga"})
                RemoveFile(name);
            StandardStage();
            c.spoil(*this);
            m_Boxes.m_Boxes.clear();
            EXPECT_FALSE(Load());
            // Exactly one box, with the error caption and the heading before the case's text.
            EXPECT_EQ(m_Boxes.m_Boxes, std::vector<std::string>{"エラー:" + where.heading + c.text});
            EXPECT_EQ(m_Game.m_Columns, 0);
            EXPECT_EQ(m_Game.m_Rows, 0);
            EXPECT_TRUE(m_Game.m_Cells.empty());
        }
    }
}

TEST_F(StageLoadTest, SecondGameBlockErrorsNameBlock2)
{
    StandardStage();
    AddPicture("Block2.qga", FakePicture::Filled(400, 280, 0));
    // For a second game, the block error names Block2.qga, the picture that game uses for its
    // blocks.
    EXPECT_FALSE(Load(false));
    EXPECT_EQ(m_Boxes.m_Boxes,
              std::vector<std::string>{"エラー:ブロックＣＧ（Block2.qga）と背景ＣＧ（Back.jpg）は同じ大きさでなくてはなりません."});
    RemoveFile("Block2.qga");
    m_Boxes.m_Boxes.clear();
    EXPECT_FALSE(Load(false));   // no second game: a log line, no box
    EXPECT_TRUE(m_Boxes.m_Boxes.empty());
}

TEST_F(StageLoadTest, SecondGameComposesItsBlocksIntoTheFirstBackground)
{
    StandardStage();
    FakePicture second = FakePicture::Filled(400, 300, 0);
    second.At(0, 0) = 0xFFFF0000;
    second.At(1, 0) = 0x80FF0000;
    AddPicture("Block2.qga", second);
    ASSERT_TRUE(Load(true));
    // For a first game, a present Block2.qga is added to the background definition as a second
    // picture.
    EXPECT_EQ(ProxyLines(":BackCG.qan"), (std::vector<std::string>{"$CGF = \"F/Back.jpg\"", "$CGF = \"F/Block2.qga\"",
                                                                   "#ALL = 0,0", "#ALL = 1,1"}));
    CFakeBlockLayer& back = m_Layers.Fake(1);
    // Block2 is composed over the grey background. Opaque red stays red. Half red gives 191 (0xBF)
    // red and 63 (0x3F) green and blue, as in the shaded-copy sums. An empty pixel leaves 0x80
    // grey. The top byte reads 0 in all three.
    EXPECT_EQ(back.GetPixel(0, 0, 0), 0x00FF0000u);
    EXPECT_EQ(back.GetPixel(0, 1, 0), 0x00BF3F3Fu);
    EXPECT_EQ(back.GetPixel(0, 2, 0), 0x00808080u);

    // The second game: Back2 and the 2nd-stage title.
    AddPicture("Back2.jpg", FakePicture::Filled(400, 300, 0xFF000000));
    // The second game takes Back2.jpg as its background, Block2.qga as its blocks and the "2nd
    // Stage!!" title text.
    ASSERT_TRUE(Load(false));
    EXPECT_EQ(ProxyLines(":BackCG.qan"), (std::vector<std::string>{"$CGF = \"F/Back2.jpg\"", "#ALL = 0,0"}));
    EXPECT_EQ(ProxyLines(":BlockCG.qan")[0], "$CGF = \"F/Block2.qga\"");
    EXPECT_NE(ProxyLines(":MsgText.qst")[0].find("<GCOL=\"\"00FFFF\"\">2nd Stage!!\""), std::string::npos);
    AddPicture("Title2.qga", FakePicture::Filled(100, 50, 0xFF000000));
    ASSERT_TRUE(Load(false));
    EXPECT_TRUE(Logged("L6 LoadFile F/Title2.qga"));
    // A Title2.qga picture replaces the text and is centred on the stage: 120 + (400 - 100) / 2 =
    // 270, 90 + (300 - 50) / 2 = 215.
    EXPECT_TRUE(Logged("L6 SetPosition 270,215"));
}

TEST_F(StageLoadTest, SoundEffectsNameOnlyTheFilesThatExist)
{
    StandardStage();
    AddFile("Sound2.ogg");
    ASSERT_TRUE(Load());
    // There are seven $SEF lines, one per sound. Only Sound2 exists, so only the second line names
    // a file and the rest stay empty.
    const std::vector<std::string> expected = {"$SEF = \"\"", "$SEF = \"F/Sound2.ogg\"", "$SEF = \"\"", "$SEF = \"\"",
                                               "$SEF = \"\"", "$SEF = \"\"", "$SEF = \"\""};
    EXPECT_EQ(ProxyLines(":SEffect.qse"), expected);
    EXPECT_TRUE(Logged("LoadEffects :SEffect.qse"));
    AddFile("Sound2.wav");
    ASSERT_TRUE(Load());
    // When both exist, the .wav file is named rather than the .ogg.
    EXPECT_EQ(ProxyLines(":SEffect.qse")[1], "$SEF = \"F/Sound2.wav\"");
}

TEST_F(StageLoadTest, GameMusicFromACdTrackOrTheFiles)
{
    StandardStage();
    AddFile("Bgm.ogg");
    Settings({"#UCD = 3,0,0"});
    ASSERT_TRUE(Load());
    // A nonzero first #UCD value prepares that track, written as ":3", instead of a file.
    EXPECT_TRUE(Logged("PrepareMusic :3"));
    EXPECT_TRUE(m_Game.m_MusicPrepared);
    m_Log.clear();
    Settings({"#UCD = 0,0,0"});
    ASSERT_TRUE(Load());
    // With the track value 0, the reload stops the music and prepares Bgm.ogg. Once Bgm.mid exists
    // it is chosen over the .ogg.
    EXPECT_TRUE(Logged("StopMusic"));
    EXPECT_TRUE(Logged("PrepareMusic F/Bgm.ogg"));
    AddFile("Bgm.mid");
    m_Log.clear();
    ASSERT_TRUE(Load());
    EXPECT_TRUE(Logged("PrepareMusic F/Bgm.mid"));
}

} // namespace
