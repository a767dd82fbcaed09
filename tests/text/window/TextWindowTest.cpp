// The text window: letters paced by the letter interval, click and page waits, automatic
// mode, voices, scrolling, history browsing, and the line groups of a page.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "WindowScene.h"
#include "foundation/debug/DebugLineCapture.h"
#include "layers/anime/QAnimeHandle.h"
#include "layers/effects/QLayerEffect.h"
#include "layers/manager/QLayerBase.h"
#include "script/file/QScriptFile.h"
#include "support/CpuLimitedChild.h"
#include "text/strings/QScreenStringTable.h"
#include "text/window/QQtxFile.h"
#include "text/window/QTextWindowState.h"
#include "text/window/WindowKeys.h"

namespace {

class TextWindowTest : public WindowScene {
protected:
    // A window of a background picture (cell 0), the text cell (1) and, unless left out,
    // the wait icon (2), with a 400 x 100 text area at (10, 10) and 20-pixel letters.
    void LoadWindow(std::vector<std::string> extra = {}, const char* roles = "#TFC=0,1,2")
    {
        std::vector<std::string> lines = {"$CGF=\"<640*120:000000:200>\"", "#ALL=0,0", roles, "#TXA=10,10,400,100",
                                          "$TDF=\"<SIZE=20><FEED=0>\"", "#TBP=0,0,0,0"};
        lines.insert(lines.end(), extra.begin(), extra.end());
        m_Qtx.AttachCellControl(&m_Cells);
        ASSERT_EQ(m_Qtx.Load(DefinitionFile(lines, ".qtx")), 0);
        m_Base = m_Cells.GetHandleCount();
    }
    void Show(const std::string& text, bool alreadyRead = false)
    {
        m_Qtx.ShowText(text, alreadyRead);
        m_Qtx.EnableInput();
    }
    void Frame(const QKeys& keys = {})
    {
        Input(keys);
        m_Qtx.Step();
        m_Cells.StepAnimations();
    }
    // Frames without input while the window shows letters; the frames taken.
    int RunLetters(int limit = 200)
    {
        int frames = 0;
        while (frames < limit && (Phase() == kPhaseLetters || Phase() == kPhaseTimedWait || Phase() == kPhaseScroll)) {
            Frame();
            ++frames;
        }
        return frames;
    }
    // Clicks through every wait until the window is idle.
    void ClickToEnd(int limit = 200)
    {
        for (int i = 0; i < limit && m_Qtx.IsBusy(); ++i)
            Frame({.decide = Phase() == kPhaseClickWait || Phase() == kPhasePageWait});
    }
    int Letters() const { return m_Cells.GetHandleCount() - m_Base; }
    int Phase() const { return m_Qtx.GetState().Phase; }
    // The window's own cells are still there: the text cell and the background picture.
    void ExpectOwnCells()
    {
        EXPECT_GE(m_Cells.FindHandleById(m_Qtx.GetState().TextHandleId), 0);
        EXPECT_NE(m_Cells.GetHandleCg(0), nullptr);
    }

    QCellControl m_Cells;
    QQtxFile m_Qtx;
    int m_Base = 0;
};

TEST(TextWindowState, LineListsGrowWithNoGroupAndAnswerMinusOneBeyond)
{
    QTextWindowState state;
    state.SetLineGroups(2, 5, 6);
    EXPECT_EQ(state.GetLinePictureGroup(0), -1);
    EXPECT_EQ(state.GetLineHandleGroup(1), -1);
    EXPECT_EQ(state.GetLinePictureGroup(2), 5);
    EXPECT_EQ(state.GetLineHandleGroup(2), 6);
    EXPECT_EQ(state.GetLinePictureGroup(3), -1);
    state.Init();
    EXPECT_EQ(state.GetLineHandleGroup(2), -1);
    EXPECT_EQ(state.IconHandleId, -1);
    EXPECT_EQ(state.HistoryColor, 0xADDEFFu);
}

TEST_F(TextWindowTest, FrameControlFindsTheCellsAndReportsDuplicatesAndAMissingText)
{
    struct Case {
        const char* tfc;
        bool textRequired;
        std::vector<std::int32_t> roles;
        int text;
        int icon;
        std::vector<std::string> reports;
    };
    const std::vector<Case> cases = {
        {"#TFC=0,2,1,100", true, {0, 2, 1, 100}, 2, 1, {}},
        {"#TFC=0,1,1,2", true, {0, 1}, 1, -1, {"【エラー】 定義行#TFC で、２つ以上のテキストを割り当てています."}},
        {"#TFC=1,2,2", true, {1, 2}, 0, 1, {"【エラー】 定義行#TFC で、２つ以上の制御アイコンを割り当てています."}},
        {"#TFC=1,5,5", true, {1, 5}, 0, -1, {"【エラー】 定義行#TFC で、２つ以上の制御ボタンを割り当てています."}},
        {"#TFC=1,100,100", true, {1, 100}, 0, -1, {"【エラー】 定義行#TFC で、２つ以上の選択カーソルを割り当てています."}},
        {"#TFC=0,0,2", true, {0, 0, 2}, -1, 2, {"【エラー】 定義行#TFC で、テキストを割り当てていません."}},
        {"#TFC=0,100", false, {0, 100}, -1, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tfc);
        CDebugLineCapture capture;
        QScriptFile file;
        ASSERT_TRUE(file.Load(DefinitionFile({c.tfc}, ".qtx"), -1));
        std::vector<std::int32_t> roles;
        std::int32_t text = 0;
        std::int32_t icon = 0;
        ReadFrameControl(file, roles, text, icon, c.textRequired);
        EXPECT_EQ(roles, c.roles);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(capture.Lines(), c.reports);
    }
}

// 100,000 cells: each role checked for a repeat at once (against every role before it, the
// sanitized build did not read them in 5 s of processor time).
TEST_F(TextWindowTest, FrameControlOfAHundredThousandCellsIsReadInLinearTime)
{
    constexpr int kCells = 100000;
    constexpr int kCpuSeconds = 5;
    std::vector<std::string> lines;
    for (int line = 0; line < kCells / 1000; ++line) {
        std::string tfc = "#TFC=";
        for (int i = 0; i < 1000; ++i) {
            if (i > 0)
                tfc += ',';
            tfc += std::to_string(200 + line * 1000 + i);
        }
        lines.push_back(tfc);
    }
    const std::string name = DefinitionFile(lines, ".qdg");
    const std::optional<int> code = RunWithCpuLimit(kCpuSeconds, [&] {
        QScriptFile file;
        if (!file.Load(name, -1))
            return 2;
        std::vector<std::int32_t> roles;
        std::int32_t text = 0;
        std::int32_t icon = 0;
        ReadFrameControl(file, roles, text, icon, false);
        return roles.size() == kCells && roles.back() == 200 + kCells - 1 ? 0 : 1;
    });
    ASSERT_TRUE(code.has_value()) << "not read within " << kCpuSeconds << " s of processor time";
    EXPECT_EQ(*code, 0) << "1: roles missing, 2: no file";
}

TEST_F(TextWindowTest, LettersFollowTheLetterIntervalAgainstTheFrameTime)
{
    struct Case {
        int textSpeed;     // interval = speed x speed / 4 ms
        std::string text;
        int frames;
        int letters;
        int phase;
        int timer;
    };
    const std::vector<Case> cases = {
        {10, "あいうえお", 1, 1, kPhaseLetters, 0},       // 25 ms: one letter, no timed wait
        {20, "あいうえお", 1, 1, kPhaseTimedWait, 80},    // 100 ms: one letter, then 80 ms
        {5, "あいうえお", 1, 3, kPhaseLetters, 0},        // 6 ms: 20 / 6 letters a frame
        {10, "<SPEED=7>あいうえお", 2, 3, kPhaseLetters, 0},  // 7 ms from the tag on: 2 a frame
        {0, "あいうえお", 1, 5, kPhaseIdle, 0},           // at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " speed " + std::to_string(c.textSpeed));
        QCellControl cells;
        QQtxFile window;
        m_Settings.TextSpeed = c.textSpeed;
        window.AttachCellControl(&cells);
        ASSERT_EQ(window.Load(DefinitionFile({"#TFC=1", "$TDF=\"<SIZE=20>\""}, ".qtx")), 0);
        const int base = cells.GetHandleCount();
        window.ShowText(c.text, false);
        window.EnableInput();
        for (int i = 0; i < c.frames; ++i) {
            Input({});
            window.Step();
        }
        EXPECT_EQ(cells.GetHandleCount() - base, c.letters);
        EXPECT_EQ(window.GetState().Phase, c.phase);
        if (c.phase == kPhaseTimedWait) {
            EXPECT_EQ(window.GetState().Timer, c.timer);
        }
    }
}

TEST_F(TextWindowTest, ClickWaitThenPageWaitClearsThePageOnTheClick)
{
    LoadWindow();
    Show("あい\\うえ#");
    Frame();
    EXPECT_EQ(Phase(), kPhaseClickWait);
    EXPECT_EQ(Letters(), 2);
    Frame();
    EXPECT_EQ(Phase(), kPhaseClickWait);
    Frame({.decide = true});
    RunLetters();
    EXPECT_EQ(Phase(), kPhasePageWait);
    EXPECT_EQ(Letters(), 4);
    Frame({.decide = true});
    EXPECT_EQ(Letters(), 0);
    RunLetters();
    EXPECT_FALSE(m_Qtx.IsBusy());
    ExpectOwnCells();
}

TEST_F(TextWindowTest, ALineOfKeptTagsOnlyLeavesTheWindowsOwnCells)
{
    // A, click wait, paragraph end, click wait, paragraph end, B: the middle line has no letter.
    LoadWindow();
    for (int page = 0; page < 3; ++page) {
        Show("A\\\\B#");
        ClickToEnd();
        EXPECT_EQ(Letters(), 0);
        ExpectOwnCells();
    }
    // Scrolled instead of paged: the line without letters is not moved either.
    Show("<LINEOVERMODE=1>A\\\\B\\C\\D\\E\\F#");
    const int backgroundY = m_Cells.GetDrawState(0)->m_Y;
    ClickToEnd();
    ExpectOwnCells();
    EXPECT_EQ(m_Cells.GetDrawState(0)->m_Y, backgroundY);
}

TEST_F(TextWindowTest, ACleanedPageLeavesTheKeysOfItsLinesToAStringOfTheSameCells)
{
    LoadWindow();
    Show("あ#");
    ClickToEnd();
    ASSERT_EQ(Letters(), 0);
    // A string laid out on the window's cells meanwhile takes the free group keys.
    QScreenStringTable strings;
    strings.Reset(&m_Cells);
    strings.SetText(0, "SC");
    strings.AssignDrawHandles(1);
    strings.UpdateAll();
    ASSERT_EQ(Letters(), 3);   // the string's handle and its two letters
    // The next page is drawn into groups of its own, and its removal leaves the string's.
    Show("い#");
    RunLetters();
    ASSERT_EQ(Letters(), 4);
    Frame({.decide = true});
    EXPECT_EQ(Letters(), 3);
    EXPECT_EQ(m_Cells.GetCgCount(), 1 + 2);   // the window's picture and the string's letters
}

TEST_F(TextWindowTest, AmpersandEndClearsAtOnceAndATextWithoutMarkerStaysAndContinuesBelow)
{
    LoadWindow();
    Show("あい&");
    RunLetters();
    EXPECT_FALSE(m_Qtx.IsBusy());
    EXPECT_EQ(Letters(), 0);

    Show("あい");
    RunLetters();
    EXPECT_FALSE(m_Qtx.IsBusy());
    EXPECT_EQ(Letters(), 2);
    const int offset = m_Qtx.GetState().LineOffset;
    EXPECT_GT(offset, 0);
    Show("うえ");
    RunLetters();
    EXPECT_EQ(Letters(), 4);
    EXPECT_GT(m_Qtx.GetState().LineOffset, offset);
}

TEST_F(TextWindowTest, AutoModeWaitsAtLeastHalfASecondAtAPageEnd)
{
    LoadWindow();
    m_Settings.AutoMode = true;
    m_Settings.TextAutoWait = 5;  // 40 ms a letter: 12 letters would be 480 ms
    Show("あいうえおかきくけこさし#");
    RunLetters();
    ASSERT_EQ(Phase(), kPhasePageWait);
    EXPECT_EQ(m_Qtx.GetState().Timer, 500);
    for (int i = 0; i < 25; ++i)
        Frame();
    EXPECT_EQ(Phase(), kPhasePageWait);  // 0 ms left
    Frame();
    EXPECT_NE(Phase(), kPhasePageWait);
    EXPECT_EQ(Letters(), 0);
}

TEST_F(TextWindowTest, AVoiceOfTheTextHoldsTheAutomaticWaitUntilItEnds)
{
    LoadWindow();
    m_Settings.AutoMode = true;
    Show("<V=\"voice01\">あ\\い<AUTOVOICESTOP=2>");
    RunLetters();
    ASSERT_EQ(Phase(), kPhaseClickWait);
    EXPECT_EQ(m_Voice.m_Calls, (std::vector<std::string>{"Prepare voice01", "Play"}));
    for (int i = 0; i < 40; ++i)
        Frame();
    EXPECT_EQ(Phase(), kPhaseClickWait);
    m_Voice.m_Playing = false;
    Frame();
    EXPECT_NE(Phase(), kPhaseClickWait);
}

TEST_F(TextWindowTest, AWindowWithoutWaitIconWaitsWithoutReports)
{
    LoadWindow({}, "#TFC=0,1");
    EXPECT_EQ(m_Qtx.GetState().IconHandleId, -1);
    CDebugLineCapture capture;
    Show("あ\\い#");
    RunLetters();
    EXPECT_EQ(Phase(), kPhaseClickWait);
    ClickToEnd();
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(TextWindowTest, ScrollSpeedOfZeroStillScrolls)
{
    LoadWindow();
    m_Settings.TextSpeed = 15;  // 56 ms a letter: an overflowing line scrolls at once
    Show("<LINEOVERMODE=1><SCROLLSPEED=0>あ\\い\\う\\え\\お\\か\\き#");
    bool scrolled = false;
    for (int i = 0; i < 400 && m_Qtx.IsBusy(); ++i) {
        const int offset = m_Qtx.GetState().LineOffset;
        Frame({.decide = Phase() == kPhaseClickWait || Phase() == kPhasePageWait});
        scrolled = scrolled || m_Qtx.GetState().LineOffset < offset;
    }
    EXPECT_TRUE(scrolled);
    EXPECT_FALSE(m_Qtx.IsBusy());
}

TEST_F(TextWindowTest, AChoicePageWithoutSelectableItemsEndsInAPageWait)
{
    LoadWindow();
    Show("どちら%はい%いいえ?");
    RunLetters();
    EXPECT_EQ(Phase(), kPhasePageWait);
    EXPECT_TRUE(m_Qtx.GetState().ChoiceItems.size() == 2);
}

TEST_F(TextWindowTest, RewindShowsThePreviousPageAtOnceAndCancelReturns)
{
    LoadWindow();
    Show("いち#");
    ClickToEnd();
    Show("にのページ#");
    RunLetters();
    ASSERT_EQ(Phase(), kPhasePageWait);
    m_Settings.RewindRequest = true;
    Frame();
    m_Settings.RewindRequest = false;
    EXPECT_TRUE(m_History.IsBrowsing());
    Frame();
    EXPECT_EQ(Phase(), kPhasePageWait);
    EXPECT_EQ(Letters(), 2);
    Frame({.cancel = true});
    EXPECT_FALSE(m_History.IsBrowsing());
    RunLetters();
    EXPECT_EQ(Letters(), 5);
    EXPECT_EQ(Phase(), kPhasePageWait);
}

TEST_F(TextWindowTest, TheWheelTurnedBackBrowsesAndTurnedForwardAdvances)
{
    LoadWindow();
    Show("いち#");
    ClickToEnd();
    Show("にのページ#");
    RunLetters();
    // Turned away from the player: the input state's step is negative.
    Frame({.wheel = 1});
    ASSERT_TRUE(m_History.IsBrowsing());
    Frame();
    EXPECT_EQ(Phase(), kPhasePageWait);
    EXPECT_EQ(Letters(), 2);
    Frame({.wheel = -1});
    EXPECT_EQ(Letters(), 0);
    RunLetters();
    EXPECT_FALSE(m_History.IsBrowsing());
    EXPECT_EQ(Letters(), 5);
}

TEST_F(TextWindowTest, AClickWhileLettersAppearShowsThemUpToTheWaitAndModeTwoEndsTheWait)
{
    struct Case {
        int mode;
        int phaseAfter;
    };
    for (const Case c : {Case{1, kPhaseClickWait}, Case{2, kPhaseLetters}}) {
        SCOPED_TRACE(c.mode);
        QCellControl cells;
        QQtxFile window;
        m_Settings.TextSpeed = 20;  // 100 ms a letter
        window.AttachCellControl(&cells);
        ASSERT_EQ(window.Load(DefinitionFile({"#TFC=1", "$TDF=\"<SIZE=20>\""}, ".qtx")), 0);
        window.ShowText("<CLICKSKIPMODE=" + std::to_string(c.mode) + ">あいうえお\\かき#", false);
        window.EnableInput();
        Input({});
        window.Step();
        Input({});
        window.Step();  // the timed wait after the first letter
        Input({.decide = true});
        window.Step();
        EXPECT_EQ(window.GetState().ClickSkipMode, c.mode);
        Input({});
        window.Step();
        EXPECT_EQ(window.GetState().LettersSinceWait, 0);  // up to the click wait at once
        EXPECT_EQ(cells.GetHandleCount() - 1, 5);
        Input({});
        window.Step();
        EXPECT_EQ(window.GetState().Phase, c.phaseAfter);
    }
}

TEST_F(TextWindowTest, AnOverflowingLinePausesBeforeScrollingAtShortIntervals)
{
    LoadWindow();
    m_Settings.TextSpeed = 9;  // 20 ms a letter
    Show("<LINEOVERMODE=1>あいうえおかきくけこさしすせそたちつてと\\\\\\\\\\\\な#");
    while (Phase() == kPhaseLetters || Phase() == kPhaseClickWait)
        Frame({.decide = Phase() == kPhaseClickWait});
    ASSERT_EQ(Phase(), kPhaseTimedWait);
    EXPECT_EQ(m_Qtx.GetState().TimerAction, kTimerStartScrolling);
    EXPECT_EQ(m_Qtx.GetState().Timer, 500);  // 30 ms for each of 0 letters since the wait: the minimum
}

TEST_F(TextWindowTest, AHugeWaitHoldsAtTheEndOfTheRangeInsteadOfWrapping)
{
    LoadWindow();
    Show("あ<WAIT=2147483648>い");
    Frame();
    ASSERT_EQ(Phase(), kPhaseTimedWait);
    EXPECT_EQ(m_Qtx.GetState().Timer, 2147483647);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(Phase(), kPhaseTimedWait);
    EXPECT_EQ(Letters(), 1);
}

TEST_F(TextWindowTest, ANegativeWaitWaitsNothing)
{
    LoadWindow();
    Show("あ<WAIT=-2147483649>い");
    Frame();
    ASSERT_EQ(Phase(), kPhaseTimedWait);
    EXPECT_EQ(m_Qtx.GetState().Timer, 0);
    Frame();
    EXPECT_EQ(Phase(), kPhaseLetters);
}

TEST_F(TextWindowTest, AHugeFeedPutsTheNextLineOnTheNextPageInsteadOfWrapping)
{
    // A feed far beyond the area puts the next line below it: a page wait, not a line drawn
    // at a wrapped offset.
    LoadWindow();
    Show("あ<FEED=3000000000><BR>い#");
    RunLetters();
    EXPECT_EQ(Phase(), kPhasePageWait);
    EXPECT_EQ(Letters(), 1);
    EXPECT_EQ(m_Qtx.GetState().LineOffset, 2147483647);
    Frame({.decide = true});
    RunLetters();
    EXPECT_EQ(Letters(), 1);
    // Letters stand just before the text cell.
    const int last = m_Cells.FindHandleById(m_Qtx.GetState().TextHandleId) - 1;
    EXPECT_EQ(m_Cells.GetDrawState(last)->m_Y, 10);
}

TEST_F(TextWindowTest, AreasAndPlacesAtTheEndsOfTheIntsClipAndMarkWithoutWrapping)
{
    constexpr int kMax = 2147483647;
    constexpr int kMin = -2147483647 - 1;
    struct Case {
        const char* area;
        int originX, originY;  // where the window's layer stands
        RECT clip;             // of the first letter, on the screen
        bool marks;            // the letter marks the screen dirty
    };
    const Case cases[] = {
        {"#TXA=24,14,2147483647,104", 0, 0, {24, 14, kMax, 118}, true},
        {"#TXA=-2147483648,-2147483648,-1,-1", 0, 0, {kMin, kMin, kMin, kMin}, false},
        {"#TXA=2147483647,2147483647,100,100", 10, 10, {kMax, kMax, kMax, kMax}, false},
        {"#TXA=10,10,400,100", kMax, kMax, {kMax, kMax, kMax, kMax}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area + (" at " + std::to_string(c.originX)));
        QCellControl cells;
        QQtxFile window;
        window.AttachCellControl(&cells);
        ASSERT_EQ(window.Load(DefinitionFile({"$CGF=\"<64*12:000000>\"", "#ALL=0,0", "#TFC=0,1", c.area,
                                              "$TDF=\"<SIZE=20>\""},
                                             ".qtx")),
                  0);
        cells.SetOrigin(c.originX, c.originY);
        m_Map.Clear();
        window.ShowText("あい#", false);
        window.EnableInput();
        for (int i = 0; i < 10 && window.GetState().Phase == kPhaseLetters; ++i) {
            Input({});
            window.Step();
        }
        const int text = cells.FindHandleById(window.GetState().TextHandleId);
        ASSERT_GE(text, 2);  // the background, a letter at least, the text cell
        const QDrawState& letter = *cells.GetDrawState(text - 1);
        ASSERT_TRUE(letter.m_HasClip);
        EXPECT_EQ(letter.m_Clip.left, c.clip.left);
        EXPECT_EQ(letter.m_Clip.top, c.clip.top);
        EXPECT_EQ(letter.m_Clip.right, c.clip.right);
        EXPECT_EQ(letter.m_Clip.bottom, c.clip.bottom);
        EXPECT_EQ(!m_Map.IsClean(), c.marks);
        cells.DrawAll();
    }
}

TEST_F(TextWindowTest, AScrollStopsWhereTheNewLineMeetsTheBottomOfTheArea)
{
    // 20-pixel lines in a 100-pixel area, 6 pixels a frame (20 ms frames at 3 ms a pixel): the
    // sixth line overflows by 20 and scrolls 6, 6, 6 and the last 2, not 24.
    LoadWindow();
    Show("<LINEOVERMODE=1><SCROLLSPEED=3><SPEED=50>あ<BR>い<BR>う<BR>え<BR>お<BR>か#");
    bool scrolled = false;
    for (int i = 0; i < 400 && m_Qtx.IsBusy() && Phase() != kPhasePageWait; ++i) {
        Frame();
        scrolled = scrolled || Phase() == kPhaseScroll;
    }
    ASSERT_TRUE(scrolled);
    ASSERT_EQ(Phase(), kPhasePageWait);
    EXPECT_EQ(m_Qtx.GetState().LineOffset + 20, 100);
    // The last line stands on the bottom of the area, the first has gone 20 above its top.
    const int text = m_Cells.FindHandleById(m_Qtx.GetState().TextHandleId);
    EXPECT_EQ(m_Cells.GetDrawState(text - 1)->m_Y, 10 + 80);
    EXPECT_EQ(m_Cells.GetDrawState(text - 6)->m_Y, 10 - 20);
}

TEST_F(TextWindowTest, EffectTagsStartThePendingLayerEffectsAndEndThem)
{
    QLayerBase layers;
    m_Qtx.AttachLayerManager(&layers);
    LoadWindow();
    layers.AddLayerEffect(1, QLayerEffect::kWave, 0, 500, 0, {});
    Show("あ<EFFECT>い#");
    RunLetters();
    ASSERT_EQ(layers.GetLayerEffects().GetCount(), 1);
    EXPECT_EQ(layers.GetLayerEffects().GetPendingCount(), 0);
    EXPECT_FALSE(layers.GetLayerEffects().GetEffect(0).m_EndFlag);
    ClickToEnd();
    Show("あ</EFFECT>い#");
    RunLetters();
    ASSERT_EQ(layers.GetLayerEffects().GetCount(), 1);
    EXPECT_TRUE(layers.GetLayerEffects().GetEffect(0).m_EndFlag);
    ClickToEnd();
    m_Qtx.AttachLayerManager(nullptr);
}

TEST_F(TextWindowTest, AnOverflowingLineScrollsAtOnceFromFiftyMilliseconds)
{
    LoadWindow();
    Show("<LINEOVERMODE=1><SPEED=50>あいうえおかきくけこさしすせそたちつてと\\\\\\\\\\\\な#");
    for (int i = 0; i < 400; ++i) {
        const bool letters = Phase() == kPhaseLetters ||
                             (Phase() == kPhaseTimedWait && m_Qtx.GetState().TimerAction == kTimerBackToLetters);
        if (!letters && Phase() != kPhaseClickWait)
            break;
        Frame({.decide = Phase() == kPhaseClickWait});
    }
    EXPECT_EQ(Phase(), kPhaseScroll);
}

TEST_F(TextWindowTest, TheWaitIconOfATagThatStartsALineStandsOnTheNextLine)
{
    struct Case {
        const char* text;
        int y;   // area top + line offset + (line height - icon height) / 2, + a line when it starts one
    };
    LoadWindow();
    for (const Case& c : {Case{"<C>あ#", 10 + 20 + 10}, Case{"あ<C>い#", 10 + 10}}) {
        SCOPED_TRACE(c.text);
        Show(c.text);
        Frame();
        ASSERT_EQ(Phase(), kPhaseClickWait);
        const QAnimeHandle* icon = m_Cells.GetAnimeHandle(m_Cells.FindHandleById(m_Qtx.GetState().IconHandleId));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->m_Current.m_BaseY, c.y);
        ClickToEnd();
    }
}

TEST_F(TextWindowTest, OnlyVoiceStopModeTwoStopsTheVoiceAtAClickWait)
{
    LoadWindow();
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        m_Voice.m_Calls.clear();
        Show("<AUTOVOICESTOP=" + std::to_string(mode) + "><V=\"voice01\">あ\\い#");
        RunLetters();
        ASSERT_EQ(Phase(), kPhaseClickWait);
        Frame({.decide = true});
        const bool stopped = m_Voice.m_Calls.back() == "Stop";
        EXPECT_EQ(stopped, mode == 2);
        ClickToEnd();
    }
}

TEST_F(TextWindowTest, AChoicePageShowsItsLettersAtOnceWhateverTheSpeed)
{
    LoadWindow();
    m_Settings.TextSpeed = 20;  // 100 ms a letter elsewhere
    Show("どちら%はい%いいえ?");
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(Letters(), 8);
    EXPECT_EQ(Phase(), kPhasePageWait);
}

TEST_F(TextWindowTest, ReadPagesAreSkippedWhileSkipReadIsOn)
{
    LoadWindow();
    m_Settings.TextSpeed = 20;
    m_Settings.SkipRead = true;
    Show("あいう\\えお#", true);
    // At 100 ms a letter the page alone would take 25 frames, and it would wait for clicks.
    for (int i = 0; i < 10 && m_Qtx.IsBusy(); ++i)
        Frame();
    EXPECT_FALSE(m_Qtx.IsBusy());
    EXPECT_TRUE(m_Settings.SkipRead);
}

} // namespace
