// The ".qbt" button content and the ".qcm" clickable map on a layer: what their files make,
// and the wait they hold until a choice reaches LastSelect.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/debug/DebugLineCapture.h"
#include "foundation/services/FrameTime.h"
#include "layers/ButtonTestInput.h"
#include "layers/LayerTestScene.h"
#include "layers/buttons/ReadButtonDefs.h"
#include "layers/contents/ContentKinds.h"
#include "layers/layer/QLayer.h"
#include "support/EndFromQuestion.h"
#include "support/FakeSystemCore.h"
#include "support/ScopedThreadEndCheck.h"
#include "support/TempFolder.h"

namespace {

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

class ButtonContents : public LayerScene {
protected:
    void SetUp() override
    {
        LayerScene::SetUp();
        SetFrameTime(20);
        // p.bmp: 20 x 10, red then blue: pictures 0 and 1 of "#UNT=0,0,2,1".
        m_Folder.Write("p.bmp", BmpBytes(20, 10, [](int x, int) { return x < 10 ? 0xFF0000u : 0x0000FFu; }));
        m_Core.LastSelect = 77;
    }
    // Loads and shows the file with the lines; the layer's origin at (0, 0).
    QLayerContent& Show(const std::string& name, const std::vector<std::string>& lines)
    {
        m_Folder.Write(name, Lines(lines));
        m_Layer.LoadFile(m_Folder.Engine(name));
        m_Layer.SwapContents();
        return m_Layer.GetShownContent();
    }
    void Frame()
    {
        m_Layer.StepFront();
        m_Layer.GetShownCellControl().DrawAll();
        m_Input.EndFrame();
    }
    QCellControl& Cells() { return m_Layer.GetShownCellControl(); }

    // Two push buttons 10 (at 0, 0) and 11 (at 100, 0) of 10 x 10 around a free animation.
    const std::vector<std::string> kButtons = {
        "$CGF=\"p.bmp\"", "#UNT=0,0,2,1", "#BFC=10", "#BFC=-1", "#BFC=11", "#BBP=1,0,50,60",
        "#BPS=10,0,0", "#BPS=11,100,0", "#BAB=10,10,10", "#BAB=11,10,10", "#BNP=10,-1,0,1,1",
        "#BNP=11,-1,0,1,1", "#BNS=10,5,6", "#BCP=7"};

    CFakeButtonInput m_Input;
    CFakeSystemCore m_Core;
    CTempFolder m_Folder;
    QLayer m_Layer;
};

TEST_F(ButtonContents, DrawNumbersAreButtonsOrFreeAnimations)
{
    QLayerContent& content = Show("b.qbt", kButtons);
    EXPECT_EQ(m_Layer.GetShownKind(), kContentButtons);
    EXPECT_EQ(Cells().GetHandleCount(), 3);
    EXPECT_EQ(Cells().FindButton(10), 0);
    EXPECT_EQ(Cells().FindButton(11), 2);
    EXPECT_EQ(Cells().GetAnimeNumber(1), 0);
    EXPECT_EQ(Cells().GetButtonDef(11)->m_X, 100);
    EXPECT_TRUE(Cells().GetButtonSetDef().m_Cancel);
    EXPECT_EQ(CFakeButtonInput::Played().front(), "load " + m_Folder.Engine("b.qbt"));

    // "@BCP" restarts only a free animation's draw number.
    CDebugLineCapture capture;
    content.SetDrawAnime(1, 1);
    EXPECT_EQ(Cells().GetAnimeNumber(1), 1);
    content.SetDrawAnime(0, 1);
    content.SetDrawAnime(3, 1);
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{
                                   "【エラー】 アニメ用でない描画番号にアニメ・パターンをセットしようとしています.（描画番号：0）",
                                   "【エラー】 描画番号が範囲外です.（描画番号：3）"}));
    EXPECT_EQ(Cells().GetAnimeNumber(0), 0);  // still its normal state
}

TEST_F(ButtonContents, FaultyDrawNumberLinesStopTheReading)
{
    CDebugLineCapture capture;
    Show("b.qbt", {"#BFC=10", "#BFC=-1", "#BBP=0,1,0,0", "#BMS=10"});
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"【エラー】 定義行#BBP の「描画番号」でボタンの描画番号を指定しています."}));
    capture.Clear();
    Show("c.qbt", {"#BFC=10", "#BFC=10", "#BFC=11"});
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"【エラー】 定義行#BFC で、同じ値 10 のボタン番号を割り当てています."}));
    EXPECT_EQ(Cells().CountButtons(), 1);
    EXPECT_EQ(Cells().FindButton(11), -1);
    // Below -1 is no function: not a free animation either.
    capture.Clear();
    Show("d.qbt", {"#BFC=10", "#BFC=-2", "#BFC=11"});
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"【エラー】 定義行#BFC で、不正な機能番号 -2 を割り当てています."}));
    EXPECT_EQ(Cells().FindButton(11), -1);
}

TEST_F(ButtonContents, APressHoldsTheWaitUntilItsDecisionReachesLastSelect)
{
    QLayerContent& content = Show("b.qbt", kButtons);
    EXPECT_FALSE(content.IsBusy());  // never enabled: no wait
    m_Layer.GetShownContent().EnableInput();
    EXPECT_TRUE(m_Layer.IsBusy());
    m_Input.Click(105, 5);
    Frame();
    EXPECT_TRUE(m_Layer.IsBusy());
    EXPECT_EQ(content.GetHoverButton(), 11);
    Frame();
    EXPECT_EQ(content.GetDecidedButton(), 11);
    EXPECT_FALSE(m_Layer.IsBusy());
    EXPECT_EQ(m_Core.LastSelect, 11);
    // Input is off now: clicks do nothing and LastSelect is never written again.
    m_Core.LastSelect = 77;
    EXPECT_FALSE(m_Layer.IsBusy());
    m_Input.Click(5, 5);
    Frame();
    Frame();
    EXPECT_FALSE(m_Layer.IsBusy());
    EXPECT_EQ(m_Core.LastSelect, 77);
}

TEST_F(ButtonContents, AskingWhetherBusyChangesNothingTakingTheDecisionDoes)
{
    QLayerContent& content = Show("b.qbt", kButtons);
    m_Layer.GetShownContent().EnableInput();
    m_Input.m_Cancel = true;
    Cells().StepAnimations();  // the cells decide; the layer's step would take it at once
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(content.IsBusy());
        EXPECT_EQ(m_Core.LastSelect, 77);
        EXPECT_TRUE(Cells().IsButtonInputOn());
    }
    content.TakeDecision();
    EXPECT_EQ(m_Core.LastSelect, kButtonCancel);
    EXPECT_FALSE(Cells().IsButtonInputOn());
    m_Core.LastSelect = 77;
    content.TakeDecision();  // taken once
    EXPECT_EQ(m_Core.LastSelect, 77);
}

TEST_F(ButtonContents, CancelGivesMinusTwo)
{
    Show("b.qbt", kButtons);
    m_Layer.GetShownContent().EnableInput();
    m_Input.m_Cancel = true;
    Frame();
    EXPECT_FALSE(m_Layer.IsBusy());
    EXPECT_EQ(m_Core.LastSelect, kButtonCancel);
    EXPECT_EQ(CFakeButtonInput::Played().back(), "play 7");
}

TEST_F(ButtonContents, ASetWithoutButtonsHoldsNoWait)
{
    Show("b.qbt", {"$CGF=\"p.bmp\"", "#UNT=0,0,2,1", "#BFC=-1"});
    m_Layer.GetShownContent().EnableInput();
    EXPECT_FALSE(m_Layer.IsBusy());
    EXPECT_EQ(m_Core.LastSelect, 77);
}

TEST_F(ButtonContents, ARegionButtonOverAFarReachingRangeHitsOnItsPictureOnly)
{
    // The range's rectangle is two thousand million pixels wide and high; its picture 4 x 4.
    Show("r.qbt", {"$CGF = \"<4*4:FF0000:255>\"", "#RNG = 0,0,0,0,2000000000,2000000000", "#BFC=0", "#BAR=0,0"});
    ASSERT_EQ(Cells().CountButtons(), 1);
    const QButtonDef& button = *Cells().GetButtonDef(0);
    EXPECT_EQ(button.m_HitWidth, 2000000000);
    EXPECT_EQ(button.m_HitMap.size(), 16u);
    m_Layer.GetShownContent().EnableInput();
    m_Input.MoveTo(3, 3);
    Frame();
    EXPECT_EQ(Cells().GetButtonInputState().m_Hover, 0);
    m_Input.MoveTo(4, 3);
    Frame();
    EXPECT_EQ(Cells().GetButtonInputState().m_Hover, -1);
}

TEST(ButtonDefList, FindButtonDefGivesTheIndexOfTheFirstRecordOfTheNumber)
{
    QButtonDefList records;
    for (const int number : {10, 0, 11, 10})
        records.Add(number);
    const struct {
        int number;
        int found;
    } kCases[] = {{10, 0}, {0, 1}, {11, 2}, {12, -1}, {-1, -2}, {-2147483647 - 1, -2}};
    for (const auto& c : kCases)
        EXPECT_EQ(FindButtonDef(records, c.number), c.found) << c.number;
    EXPECT_EQ(records.size(), 4u);
    EXPECT_EQ(records[3].m_Number, 10);
}

TEST_F(ButtonContents, APlayEndingWhileTheButtonsAreMadeLeavesTheLastOnesUnmade)
{
    // The making of the buttons asks after the reading: the load's last question is its.
    constexpr int kButtons = 1000;
    std::string text = "$CGF=\"p.bmp\"\r\n";
    for (int i = 0; i < kButtons; ++i)
        text += "#BFC=" + std::to_string(i) + "\r\n#BAB=" + std::to_string(i) + ",10,10\r\n";
    m_Folder.Write("many.qbt", text);
    // The buttons made, and the questions the load asked.
    const auto load = [&](int endFrom) {
        CEndFromQuestion core(endFrom);
        QLayer layer;
        layer.LoadFile(m_Folder.Engine("many.qbt"));
        layer.SwapContents();
        return std::pair(layer.GetShownCellControl().CountButtons(), core.Questions());
    };
    const auto [whole, questions] = load(0);
    EXPECT_EQ(whole, kButtons);
    EXPECT_LT(load(questions).first, kButtons);
}

TEST_F(ButtonContents, ButtonKeysFillTheRecords)
{
    // Keys are read in their fixed order; a line naming no button ends the reading there.
    const auto read = [&](const std::vector<std::string>& lines, QButtonDefList& records, QButtonSetDef& set) {
        m_Folder.Write("k.qbt", Lines(lines));
        QScriptFile file;
        ASSERT_TRUE(file.Load(m_Folder.Engine("k.qbt"), -1));
        records = QButtonDefList();
        records.Add(1);
        records.Add(2);
        set.Reset();
        ReadButtonDefs(file, records, set);
    };
    QButtonDefList records;
    QButtonSetDef set;
    CDebugLineCapture capture;
    read({"#BPS=1,3,4", "#BSP=1,0,1,2,3,4,5,6", "#BSS=1,7,8,9,10", "#BDO=2", "#BDD=1", "#BDH=1", "#BDR=-1",
          "#BDR=1", "#BTR=1,2", "#BNF=1,2,3,4,5", "#BNF=-1,1,1,1,1", "#BNE=2,1,1,1,1,1,1,1,1", "#BDM=1,6,7",
          "#BCP=3"},
         records, set);
    EXPECT_TRUE(capture.Lines().empty());
    const QButtonDef& b = records[0];
    EXPECT_EQ(b.m_X, 3);
    EXPECT_EQ(b.m_Animes, (std::array<int, 7>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(b.m_Sounds, (std::array<int, 4>{7, 8, 9, 10}));
    EXPECT_TRUE(records[1].m_Checked);
    EXPECT_FALSE(b.m_Enabled);
    EXPECT_FALSE(b.m_Visible);
    EXPECT_FALSE(b.m_Decides);
    EXPECT_EQ(b.m_ClipMode, 2);
    EXPECT_EQ(b.m_Neighbours, (std::array<int, 10>{-1, -1, 3, -1, 4, -1, 5, -1, 2, -1}));
    EXPECT_EQ(set.m_FirstButtons[2], 1);
    EXPECT_EQ(set.m_FirstButtons[3], -1);
    EXPECT_EQ(records[1].m_Neighbours[3], 1);
    EXPECT_EQ(b.m_CursorY, 7);
    EXPECT_TRUE(set.m_Cancel);
    EXPECT_EQ(set.m_CancelSound, 3);
    EXPECT_FALSE(set.m_Outside);

    // "#BDO" with -1 ends the reading: "#BDD" after it is not read.
    read({"#BDO=-1", "#BDD=1", "#BOP=2"}, records, set);
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"【エラー】 定義行#BDO の「ボタン番号」が不正な値です."}));
    EXPECT_TRUE(records[0].m_Enabled);
    EXPECT_FALSE(set.m_Outside);
}

// A region picture (bmp) of 40 x 10: black, then pure blue at x 10-19, pure red at 20-29 and
// red 127 at 30-39; the highlight picture is green.
class ClickableMaps : public ButtonContents {
protected:
    void SetUp() override
    {
        ButtonContents::SetUp();
        m_Folder.Write("r.bmp", BmpBytes(40, 10, [](int x, int) {
                           return x < 10 ? 0u : x < 20 ? 0x0000FFu : x < 30 ? 0xFF0000u : 0x7F0000u;
                       }));
        m_Folder.Write("h.bmp", BmpBytes(40, 10, [](int, int) { return 0x00FF00u; }));
    }
};

TEST_F(ClickableMaps, RegionCodesMakeButtonsChainedInCodeOrder)
{
    Show("m.qcm", {"$CMG=\"r.bmp\",\"h.bmp\""});
    EXPECT_EQ(m_Layer.GetShownKind(), kContentClickableMap);
    EXPECT_EQ(Cells().CountButtons(), 3);
    const QButtonDef* blue = Cells().GetButtonDef(3);
    const QButtonDef* red = Cells().GetButtonDef(48);
    const QButtonDef* dark = Cells().GetButtonDef(16);
    ASSERT_TRUE(blue && red && dark);
    EXPECT_EQ(blue->m_X, 10);
    EXPECT_EQ(blue->m_HitWidth, 10);
    EXPECT_EQ(blue->m_Sounds[kSoundHover], 0);
    EXPECT_EQ(blue->m_CursorX, 5);
    EXPECT_EQ(blue->m_Neighbours[2], 16);
    EXPECT_EQ(dark->m_Neighbours[8], 3);
    EXPECT_EQ(dark->m_Neighbours[4], 3);
    EXPECT_EQ(dark->m_Neighbours[6], 48);
    EXPECT_EQ(red->m_Neighbours[4], 16);
    EXPECT_EQ(red->m_Neighbours[6], -1);
}

TEST_F(ClickableMaps, HoverShowsTheRegionCutOutOfTheHighlight)
{
    FillTarget(0x000080);
    Show("m.qcm", {"$CMG=\"r.bmp\",\"h.bmp\"", "#CMO=100,50,1,2,0", "#CMC=4"});
    m_Layer.GetShownContent().EnableInput();
    m_Input.MoveTo(125, 55);
    Frame();
    EXPECT_EQ(m_Layer.GetShownContent().GetHoverButton(), 48);
    EXPECT_EQ(Pixel(125, 55), 0x00FF00u);
    EXPECT_EQ(Pixel(115, 55), 0x000080u);
    EXPECT_EQ(Cells().GetButtonDef(48)->m_Neighbours[2], -1);  // keyboard flag 0
    m_Input.m_Cancel = true;
    Frame();
    EXPECT_FALSE(m_Layer.IsBusy());
    EXPECT_EQ(m_Core.LastSelect, kButtonCancel);
    EXPECT_EQ(CFakeButtonInput::Played(), (std::vector<std::string>{"load " + m_Folder.Engine("m.qcm"), "play 1", "play 4"}));
}

TEST_F(ClickableMaps, AnOffsetAtTheEndsOfAnIntPutsTheRegionsThere)
{
    // Blue (code 3) at x 10, red (48) at 20, red 127 (16) at 30; offsets at the ends and back.
    const struct {
        const char* offset;
        int x3, x48, y;
    } cases[] = {
        {"#CMO=2147483647,-2147483648,0,0,1", 2147483647, 2147483647, -2147483647 - 1},
        {"#CMO=-2147483648,2147483647,0,0,1", -2147483647 - 1 + 10, -2147483647 - 1 + 20, 2147483647},
        {"#CMO=-15,5,0,0,1", -5, 5, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        Show("m.qcm", {"$CMG=\"r.bmp\",\"h.bmp\"", c.offset});
        ASSERT_EQ(Cells().CountButtons(), 3);
        EXPECT_EQ(Cells().GetButtonDef(3)->m_X, c.x3);
        EXPECT_EQ(Cells().GetButtonDef(48)->m_X, c.x48);
        EXPECT_EQ(Cells().GetButtonDef(48)->m_Y, c.y);
        m_Layer.GetShownContent().EnableInput();
        m_Input.MoveTo(25, 5);
        Frame();
    }
}

TEST_F(ClickableMaps, AMapOfHugeGeneratedPicturesStopsWhereThePlayEndsWithoutALine)
{
    // Two generated pictures of a little more than a stride of the end's looks, one region: the
    // map's fill, its walk, the highlight's fill, its opaque pass and the region's picture each
    // look once.
    const std::vector<std::string> map = {"$CMG=\"<1024*1030:FFFFFF>\",\"<1024*1030:FFFFFF>\""};
    const char* const steps[] = {"the map's fill", "the map's walk", "the highlight's fill", "the highlight's alpha",
                                 "the region's picture"};
    for (int look = 1; look <= 5; ++look) {
        SCOPED_TRACE(steps[look - 1]);
        CDebugLineCapture capture;
        CScopedThreadEndCheck ending(look);
        Show("m.qcm", map);
        EXPECT_EQ(ending.Looks(), look);  // nothing after the stop goes on
        EXPECT_EQ(Cells().CountButtons(), 0);
        EXPECT_TRUE(capture.Lines().empty());
    }
    CScopedThreadEndCheck never(0);
    Show("m.qcm", map);
    EXPECT_EQ(never.Looks(), 5);
    ASSERT_EQ(Cells().CountButtons(), 1);
    EXPECT_EQ(Cells().GetButtonDef(63)->m_HitWidth, 1024);
}

TEST_F(ClickableMaps, AMapWithoutItsPictureHoldsNoWait)
{
    CDebugLineCapture capture;
    Show("m.qcm", {"$CMG=\"missing.bmp\",\"h.bmp\""});
    m_Layer.GetShownContent().EnableInput();
    EXPECT_FALSE(m_Layer.IsBusy());
    EXPECT_EQ(m_Core.LastSelect, 77);
    ASSERT_FALSE(capture.Lines().empty());
    // Named by its host path, as the other files outside the program's folder are.
    EXPECT_EQ(capture.Lines().back(), "【エラー】 クリッカブルマップ画像が見つかりません. (" + m_Folder.Host("missing.bmp") + ")");
}

} // namespace
