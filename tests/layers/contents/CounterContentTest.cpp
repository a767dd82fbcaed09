// The ".qct" counter and ".qpb" progress-bar contents on a layer.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/debug/DebugLineCapture.h"
#include "foundation/services/FrameTime.h"
#include "layers/LayerTestScene.h"
#include "layers/contents/ContentKinds.h"
#include "layers/contents/QCounterContent.h"
#include "layers/contents/QProgressBarContent.h"
#include "layers/layer/QLayer.h"
#include "support/EndFromQuestion.h"
#include "support/TempFolder.h"

namespace {

// QFixed is a fixed-point count: a whole script number n is stored as n * kOne. For example, a bar
// value of 55 is kept as 55 * kOne, and the raw constants in the tests below are already in that
// stored form.
constexpr QFixed kOne = kFixedOne;

// Both counter and progress-bar tests share this scene. Each test writes a script file, loads it
// into one layer and inspects the shown content and its cell control.
class NumberContents : public LayerScene {
protected:
    void SetUp() override
    {
        LayerScene::SetUp();
        SetFrameTime(20);
    }
    // Lines are joined with CRLF before writing. Every call loads a new file over the shown one,
    // so tests take the returned reference afresh after each Show instead of keeping an older one.
    QLayerContent& Show(const std::string& name, const std::vector<std::string>& lines)
    {
        std::string text;
        for (const auto& line : lines)
            text += line + "\r\n";
        m_Folder.Write(name, text);
        m_Layer.LoadFile(m_Folder.Engine(name));
        // The swap brings the just-loaded content to the front; GetShownContent and
        // GetShownCellControl read only what is shown.
        m_Layer.SwapContents();
        return m_Layer.GetShownContent();
    }
    QCellControl& Cells() { return m_Layer.GetShownCellControl(); }
    // Animation and base x of each handle from first on, for count handles.
    std::vector<std::pair<int, int>> CellsFrom(int first, int count)
    {
        // A handle with no animation yields {-1, 0}. That is how cleared digit cells appear, such
        // as the two unused cells when 456 becomes 7.
        std::vector<std::pair<int, int>> out;
        for (int h = first; h < first + count; ++h) {
            const QAnimeHandle* anime = Cells().GetAnimeHandle(h);
            out.push_back(anime ? std::pair{anime->m_AnimeNumber, anime->m_Current.m_BaseX} : std::pair{-1, 0});
        }
        return out;
    }
    // One layer step followed by a full draw, so pixel reads and draw states reflect that step.
    void Frame()
    {
        m_Layer.StepFront();
        m_Layer.GetShownCellControl().DrawAll();
    }

    CTempFolder m_Folder;
    QLayer m_Layer;
};

using Counters = NumberContents;

TEST_F(Counters, RulesChooseTheFormatByValue)
{
    // Three-digit formats whose digits are animations 0-9, 10-19 and 20-29.
    Show("c.qct", {"$NMF=\"D0X3\",\"D0X3\",\"D0X3\"", "#NMD=0,16,0,7,0,-1,-1",
                                            "#NMD=1,16,0,7,10,-1,-1", "#NMD=2,16,0,7,20,-1,-1", "#NMX=0,1,0,10,20",
                                            "#NMC=0,0,0,1"});
    // Digits are written from the first cell without leading zeros. For 15 under format 1, the
    // first cell shows digit 1 as animation 11, and 11 - 1 gives back the base 10. For 10 and 20,
    // format 0 stays in use, so the base is 0.
    const auto digitsOf = [&](int value) {
        m_Layer.GetShownContent().SetFixedCounterValueInt(0, value);
        return Cells().GetAnimeNumber(0) - (value / 10) % 10;  // the first cell's digit animation base
    };
    EXPECT_EQ(digitsOf(15), 10);
    EXPECT_EQ(digitsOf(10), 0);
    EXPECT_EQ(digitsOf(20), 0);

    // The extra rule also matches 15. With two matching rules, the test expects the later one's
    // format 2, whose base is 20.
    Show("d.qct", {"$NMF=\"D0X3\",\"D0X3\",\"D0X3\"", "#NMD=0,16,0,7,0,-1,-1", "#NMD=1,16,0,7,10,-1,-1",
                   "#NMD=2,16,0,7,20,-1,-1", "#NMX=0,1,0,10,20", "#NMX=0,2,3,12,0", "#NMC=0,0,0,1"});
    EXPECT_EQ(digitsOf(15), 20);
}

// The "#NMX" line switches format 0 to the three-digit format 1, so format 0 reserves three
// handles even though it draws one digit. For example, 123 then fills all three with animations 1,
// 2 and 3, 10 pixels apart.
TEST_F(Counters, AFormatReservesTheCellsOfTheFormatsItsRulesSwitchTo)
{
    // One digit normally, three from 100 on.
    Show("c.qct", {"$NMF=\"D0X1\",\"D0X3\"", "#NMD=0,10,0,7,0,-1,-1", "#NMD=1,10,0,7,0,-1,-1", "#NMX=0,1,3,100,0",
                   "#NMC=0,0,0,1"});
    EXPECT_EQ(Cells().GetHandleCount(), 3);
    m_Layer.GetShownContent().SetFixedCounterValueInt(0, 123);
    EXPECT_EQ(CellsFrom(0, 3), (std::vector<std::pair<int, int>>{{1, 0}, {2, 10}, {3, 20}}));
}

// The step is 16 across three digits, so the row advance is 48. Alignment 7 leaves the row
// starting at the counter's x. Alignment 5 shifts it left by half the advance (24), and alignment
// 3 by the whole advance. At x 100, alignment 3 therefore gives 52, 68 and 84.
TEST_F(Counters, AlignmentShiftsTheRowByItsAdvance)
{
    const struct {
        int alignment;
        std::vector<int> xs;
    } cases[] = {{3, {-48, -32, -16}}, {5, {-24, -8, 8}}, {7, {0, 16, 32}}};
    for (const auto& c : cases) {
        QLayerContent& content = Show("c.qct", {"$NMF=\"D0X3\"", "#NMD=0,16,0," + std::to_string(c.alignment) + ",0,-1,-1"});
        // Counter 4 is not tied to any "#NMC" line. A format, a position and a value are enough
        // for ShowCounter to lay it out.
        content.SetCounterFormat(4, 0);
        content.SetCounterPosition(4, 100, 50);
        content.SetCounterValueInt(4, 123);
        content.ShowCounter(4);
        EXPECT_EQ(CellsFrom(0, 3), (std::vector<std::pair<int, int>>{{1, 100 + c.xs[0]}, {2, 100 + c.xs[1]}, {3, 100 + c.xs[2]}}))
            << c.alignment;
    }
}

TEST_F(Counters, PrefixCellsAreDrawnAndShorterNumbersClearTheRest)
{
    // The sixth "#NMD" field, 30, is a prefix animation. It takes the first cell at x 0, and the
    // digits start one step later at x 10.
    QLayerContent& content = Show("c.qct", {"$NMF=\"D0X3\"", "#NMD=0,10,0,7,0,30,-1"});
    content.SetCounterFormat(0, 0);
    EXPECT_EQ(Cells().GetHandleCount(), 4);  // the prefix and three digits
    content.SetCounterValueInt(0, 456);
    content.ShowCounter(0);
    EXPECT_EQ(CellsFrom(0, 4), (std::vector<std::pair<int, int>>{{30, 0}, {4, 10}, {5, 20}, {6, 30}}));
    content.SetCounterValueInt(0, 7);
    EXPECT_EQ(CellsFrom(0, 4), (std::vector<std::pair<int, int>>{{30, 0}, {7, 10}, {-1, 0}, {-1, 0}}));
}

// The counter's cells are drawn when a shown counter's value changes, and not on a repeat of the
// same value.
TEST_F(Counters, ShownCountersRedrawOnlyOnChangeAndHiddenOnesStayHidden)
{
    QLayerContent& content = Show("c.qct", {"$NMF=\"D0X3\"", "#NMD=0,10,0,7,0,-1,-1"});
    content.SetCounterFormat(0, 0);
    content.SetCounterValueInt(0, 5);
    content.ShowCounter(0);
    // Stopping the cell by hand shows whether the repeated value redraws it: a redraw would
    // restart it.
    Cells().StopAnime(0);
    content.SetCounterValueInt(0, 5);  // the same value draws nothing
    EXPECT_FALSE(Cells().IsAnimeRunning(0));
    content.HideCounter(0);
    EXPECT_EQ(Cells().GetAnimeNumber(0), -1);
    content.SetCounterValueInt(0, 6);
    EXPECT_EQ(Cells().GetAnimeNumber(0), -1);
    // -1 here brings counter 0 back with the 6 set while it was hidden. The same -1 passed to
    // SetCounterValue below is reported as a bad counter number instead.
    content.ShowCounter(-1);
    EXPECT_EQ(Cells().GetAnimeNumber(0), 6);

    CDebugLineCapture capture;
    content.SetCounterValue(-1, kOne);
    // Only format 0 is defined, so format number 3 is out of range and reported.
    content.SetCounterFormat(1, 3);
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"【エラー】 カウンタ番号が不正な値です",
                                                         "【エラー】 カウンタの「書式番号」の値が範囲外です"}));
}

TEST_F(Counters, PositionsMoveFormattedCountersWithTheirAnimations)
{
    m_Folder.Write("p.bmp", BmpBytes(4, 4, [](int, int) { return 0xFF0000u; }));
    QLayerContent& content = Show("c.qct", {"$CGF=\"p.bmp\"", "#ALL=0,0", "$NMF=\"D0X1\"", "#NMD=0,10,0,7,0,-1,-1",
                                            ":0", "@ADR 0,0,0,20", "@ALP"});
    content.SetCounterPosition(0, 50, 50);  // no format yet: ignored
    content.SetCounterFormat(0, 0);
    content.SetCounterValueInt(0, 0);
    content.ShowCounter(0);
    Frame();
    content.SetCounterPosition(0, 30, 40);
    Frame();
    Frame();  // the animation has placed its picture again
    // The draw state is where the running animation last placed its picture, not the counter's
    // base. Matching (30, 40) shows the animation took up the new base.
    const QDrawState* state = Cells().GetDrawState(0);
    EXPECT_EQ(std::pair(state->m_X, state->m_Y), std::pair(30, 40));
}

TEST_F(Counters, EveryAnimatedCellFollowsTheCounterToItsNewPosition)
{
    m_Folder.Write("p.bmp", BmpBytes(4, 4, [](int, int) { return 0xFF0000u; }));
    std::vector<std::string> lines{"$CGF=\"p.bmp\"", "#ALL=0,0", "$NMF=\"D0X3\"", "#NMD=0,10,0,7,0,-1,-1"};
    for (int digit = 1; digit <= 3; ++digit)
        lines.insert(lines.end(), {":" + std::to_string(digit), "@ADR 0,0,0,20", "@ALP"});
    QLayerContent& content = Show("c.qct", lines);
    content.SetCounterFormat(0, 0);
    content.SetCounterValueInt(0, 123);
    content.ShowCounter(0);
    Frame();
    content.SetCounterPosition(0, 30, 40);
    // Bases move at once, 10 pixels apart, before any frame. The draw states below catch up only
    // after the animations step.
    EXPECT_EQ(CellsFrom(0, 3), (std::vector<std::pair<int, int>>{{1, 30}, {2, 40}, {3, 50}}));  // the bases
    Frame();
    Frame();
    for (int i = 0; i < 3; ++i) {
        const QDrawState* state = Cells().GetDrawState(i);
        EXPECT_EQ(std::pair(state->m_X, state->m_Y), std::pair(30 + 10 * i, 40)) << i;
    }
}

TEST_F(Counters, PlacesAndStepsAtTheEndsOfAnIntStandAtTheEnds)
{
    constexpr int kMax = 2147483647;
    constexpr int kMin = -2147483647 - 1;
    // A counter moved from one end of an int to the other, as "@NCC" moves it.
    QLayerContent& content = Show("c.qct", {"$NMF=\"D0X3\"", "#NMD=0,10,0,7,0,-1,-1"});
    content.SetCounterFormat(0, 0);
    content.SetCounterValueInt(0, 123);
    content.ShowCounter(0);
    // From x kMax the later digits, at kMax + 10 and kMax + 20, would pass the int range, so every
    // cell stands at kMax rather than wrapping.
    content.SetCounterPosition(0, kMax, 0);
    EXPECT_EQ(CellsFrom(0, 3), (std::vector<std::pair<int, int>>{{1, kMax}, {2, kMax}, {3, kMax}}));
    content.SetCounterPosition(0, kMin, 0);
    EXPECT_EQ(CellsFrom(0, 3), (std::vector<std::pair<int, int>>{{1, kMin}, {2, kMin + 10}, {3, kMin + 20}}));
    content.SetCounterPosition(0, 30, 0);
    EXPECT_EQ(CellsFrom(0, 3), (std::vector<std::pair<int, int>>{{1, 30}, {2, 40}, {3, 50}}));
    content.SetCounterPosition(0, 35, 0);  // a move at ordinary places shifts the cells
    EXPECT_EQ(CellsFrom(0, 3), (std::vector<std::pair<int, int>>{{1, 35}, {2, 45}, {3, 55}}));

    // Steps, alignment and digit animations of a file at the ends of an int.
    const struct {
        const char* layout;  // #NMD: format, step x, step y, alignment, digit animation, prefix, suffix
        std::vector<std::pair<int, int>> cells;
    } cases[] = {
        {"#NMD=0,2147483647,0,7,0,-1,-1", {{1, 100}, {2, kMax}, {3, kMax}}},
        {"#NMD=0,-2147483648,0,3,0,-1,-1", {{1, kMax}, {2, 100}, {3, 100}}},
        {"#NMD=0,16,0,-2147483648,0,-1,-1", {{1, 100}, {2, 116}, {3, 132}}},
        {"#NMD=0,16,0,7,2147483647,-1,-1", {{kMax, 100}, {kMax, 116}, {kMax, 132}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        QLayerContent& counter = Show("d.qct", {"$NMF=\"D0X3\"", c.layout});
        counter.SetCounterFormat(0, 0);
        counter.SetCounterPosition(0, 100, 0);
        counter.SetCounterValueInt(0, 123);
        counter.ShowCounter(0);
        EXPECT_EQ(CellsFrom(0, 3), c.cells);
    }
}

TEST_F(Counters, ADisplayStaysWhileAnyOfItsCellsRuns)
{
    // Digit 1 has no program (a still picture, stopped at once); digit 2 runs for ever.
    QLayerContent& content = Show("c.qct", {"$NMF=\"D0X2\"", "#NMD=0,10,0,7,0,-1,-1", ":2", "@ADR 0,0,0,20", "@ALP"});
    // The two-digit display "12" draws digit 1 in handle 0 and digit 2 in handle 1. Only animation
    // 2 has a looping program.
    content.AddNumberDisplayInt(0, 0, 0, 12);
    auto& counters = static_cast<QCounterContent&>(content);
    Frame();
    Frame();
    ASSERT_FALSE(Cells().IsAnimeRunning(0));
    EXPECT_EQ(counters.GetDisplays().size(), 1u);
    // With its last running cell stopped, the display is dropped on the next step.
    Cells().StopAnime(1);
    Frame();
    EXPECT_TRUE(counters.GetDisplays().empty());
}

TEST_F(Counters, DisplaysLeaveWhenTheirAnimationsEnd)
{
    QLayerContent& content = Show("c.qct", {"$NMF=\"D0X2\"", "#NMD=0,10,0,7,0,-1,-1", ":90", "@ADR 0,0,0,20", "@ALP"});
    // Format 0 defines no animations 1 or 2, so both digits stop after the first frame, while the
    // mark's looping animation 90 keeps one handle alive.
    content.AddNumberDisplayInt(0, 0, 0, 12);
    content.AddMarkDisplay(90, 0, 0);
    auto& counters = static_cast<QCounterContent&>(content);
    EXPECT_EQ(counters.GetDisplays().size(), 2u);
    Frame();  // still pictures stop at their first step
    Frame();
    EXPECT_EQ(counters.GetDisplays().size(), 1u);
    EXPECT_EQ(Cells().GetHandleCount(), 1);
    // Clearing removes every display together with its handles, so the handle count returns to 0.
    content.ClearDisplays();
    EXPECT_TRUE(counters.GetDisplays().empty());
    EXPECT_EQ(Cells().GetHandleCount(), 0);
    content.AddNumberDisplayInt(5, 0, 0, 1);  // no format 5: no display
    EXPECT_TRUE(counters.GetDisplays().empty());
}

TEST_F(Counters, LinesNamingNoFormatOrCounterAreIgnored)
{
    CDebugLineCapture capture;
    // Format 5, rules to format 9 and counter 9 refer to nothing that exists. These lines are
    // skipped without any report, and only the "#NMC" for counter 0 takes effect.
    QLayerContent& content = Show("c.qct", {"$NMF=\"D0X2\"", "#NMD=0,10,0,7,0,-1,-1", "#NMD=5,1,1,1,1,1,1",
                                            "#NMM=5,1,1,1,1,1,1", "#NMX=0,9,0,0,0", "#NMX=9,0,0,0,0", "#NMC=9,0,0,1",
                                            "#NMC=0,0,0,1"});
    auto& counters = static_cast<QCounterContent&>(content);
    ASSERT_EQ(counters.GetFixedCounters().size(), 2u);
    // Of the two fixed counters that result, the first keeps no format (-1) and the second is
    // shown.
    EXPECT_EQ(counters.GetFixedCounters()[0].m_Format, -1);
    EXPECT_TRUE(counters.GetFixedCounters()[1].m_Shown);
    EXPECT_TRUE(counters.GetFormats()[0].m_Rules.empty());
    // Fixed counter 7 does not exist; setting and showing it report nothing.
    content.SetFixedCounterValueInt(7, 3);
    content.ShowFixedCounter(7);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(Counters, FormatsLeftWithoutHandlesByAShortLineDrawNothing)
{
    // This "#NMD" line is one field short. Format 0 gets no handles, and the set, show and hide
    // calls below run without placing any cell.
    QLayerContent& content = Show("c.qct", {"$NMF=\"D0X2\"", "#NMD=0,10,0,7,0,-1", "#NMC=0,0,0,1"});
    content.SetCounterFormat(0, 0);
    content.SetCounterValueInt(0, 42);
    content.ShowCounter(0);
    EXPECT_EQ(Cells().GetHandleCount(), 0);
    content.HideCounter(0);
}

using ProgressBars = NumberContents;

TEST_F(ProgressBars, ValuesGiveStepsWithinTheRange)
{
    // Bar 0 spans 0 to 100 in 10 steps. Bar 1 has the same value, 5, as both ends and 0 steps.
    QLayerContent& content = Show("b.qpb", {"#PBD=0,0,100,0,10,1,0,0,0,0", "#PBD=0,0,5,5,0,1,0,0,0,0"});
    auto& bars = static_cast<QProgressBarContent&>(content);
    const QProgressBar& bar = bars.GetBars()[0];
    const struct {
        int value;
        QFixed stored;
        int step;
    } cases[] = {{55, 55 * kOne, 5}, {150, 100 * kOne, 10}, {-5, 0, 0}};
    for (const auto& c : cases) {
        content.SetBarValueInt(0, c.value);
        EXPECT_EQ(bar.m_Value, c.stored) << c.value;
        EXPECT_EQ(QProgressBarContent::StepOf(bar, bar.m_Value), c.step) << c.value;
    }
    const QProgressBar& flat = bars.GetBars()[1];
    // A zero-width range is stored with 1 step, and its only value maps to step 0.
    EXPECT_EQ(flat.m_Steps, 1);
    EXPECT_EQ(QProgressBarContent::StepOf(flat, 5 * kOne), 0);
    // A range of the widest script numbers does not overflow.
    QProgressBar wide = bar;
    // These are raw QFixed values, not multiplied by kOne. The span from minimum to maximum is
    // about twice as wide as either end.
    wide.m_Maximum = 99999999999999999;
    wide.m_Minimum = -99999999999999999;
    EXPECT_EQ(QProgressBarContent::StepOf(wide, 99999999999999999), 10);
}

TEST_F(ProgressBars, AValueFarAboveANearLimitMinimumStillGivesItsStep)
{
    // The minimum and maximum are near the ends of the fixed-point range: the distance of a
    // value from the minimum alone passes 64 bits.
    QLayerContent& content = Show("b.qpb", {"#PBD=0,0,92000000000,-92000000000,10,1,0,0,0,0"});
    const QProgressBar& bar = static_cast<QProgressBarContent&>(content).GetBars()[0];
    const struct {
        QFixed value;
        int step;
    } cases[] = {{100000000000000000, 5}, {bar.m_Maximum, 10}, {bar.m_Minimum, 0}, {0, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(QProgressBarContent::StepOf(bar, c.value), c.step) << static_cast<long long>(c.value);
}

TEST_F(ProgressBars, TheMaskSlidesWithTheValueAndTheMarkerFollows)
{
    FillTarget(0x000080);
    QLayerContent& content =
        Show("b.qpb", {"$CGF=\"<40*10:FF0000:255>\",\"<40*10:808080:255>\"", "#ALL=0,0", "#ALL=1,1",
                       "#PBD=0,1,100,0,10,1,0,0,-40,0", "#PBA=0,5,40,0,0,0", "#PBA=1,5,0,0,0,0"});
    // Two pictures come from "$CGF", and the third is the bar's own picture.
    EXPECT_EQ(Cells().GetCgCount(), 3);
    content.SetBarPosition(0, 100, 100);
    content.SetBarValueInt(0, 50);
    Frame();
    // At 50 of 100, the 40-pixel bar is shown only over its first 20 pixels, so x 105 is red and x
    // 130 keeps the background.
    EXPECT_EQ(Pixel(105, 105), 0xFF0000u);
    EXPECT_EQ(Pixel(130, 105), 0x000080u);
    // The marker's base is the bar position plus an offset that moves with the value from the
    // minimum offset to the maximum one. Here that is 100 + 40 * 50 / 100 = 120.
    EXPECT_EQ(Cells().GetAnimeHandle(1)->m_Current.m_BaseX, 120);
    content.HideBar(0);
    EXPECT_EQ(Cells().GetHandleCg(0), nullptr);
    EXPECT_EQ(Cells().GetAnimeNumber(1), -1);
}

TEST_F(ProgressBars, TheMarkerStartsAtItsMinimumOffset)
{
    QLayerContent& content = Show("b.qpb", {"$CGF=\"<40*10:FF0000:255>\",\"<40*10:808080:255>\"", "#ALL=0,0", "#ALL=1,1",
                                            "#PBD=0,1,100,0,10,1,0,0,0,0", "#PBA=0,5,40,0,7,3"});
    content.SetBarPosition(0, 100, 100);
    const QAnimeHandle* marker = Cells().GetAnimeHandle(1);
    ASSERT_NE(marker, nullptr);
    // With no value set, the marker sits at the minimum offset (7, 3): 100 + 7 and 100 + 3.
    EXPECT_EQ(std::pair(marker->m_Current.m_BaseX, marker->m_Current.m_BaseY), std::pair(107, 103));
}

TEST_F(ProgressBars, AMarkerFarOffStandsAtTheEndOfAnInt)
{
    QLayerContent& content = Show("b.qpb", {"$CGF=\"<40*10:FF0000:255>\",\"<40*10:808080:255>\"", "#ALL=0,0", "#ALL=1,1",
                                            "#PBD=0,1,100,0,10,1,0,0,0,0", "#PBA=0,5,2147483647,0,-2147483648,3"});
    content.SetBarPosition(0, 100, 100);
    const QAnimeHandle* marker = Cells().GetAnimeHandle(1);
    ASSERT_NE(marker, nullptr);
    // At value 0 the minimum offset kMin gives 100 + kMin, which is in range.
    EXPECT_EQ(std::pair(marker->m_Current.m_BaseX, marker->m_Current.m_BaseY), std::pair(-2147483647 - 1 + 100, 103));
    content.SetBarValueInt(0, 100);  // the marker at its maximum offset
    // 100 + kMax passes the int range and stands at kMax, while y takes the maximum offset 0.
    EXPECT_EQ(std::pair(marker->m_Current.m_BaseX, marker->m_Current.m_BaseY), std::pair(2147483647, 100));
    content.SetBarPosition(0, -2147483647 - 1, 5);
    // kMin + kMax is -1, in range. The next move, kMax + kMax, stands at kMax.
    EXPECT_EQ(std::pair(marker->m_Current.m_BaseX, marker->m_Current.m_BaseY), std::pair(-1, 5));
    content.SetBarPosition(0, 2147483647, 5);
    EXPECT_EQ(marker->m_Current.m_BaseX, 2147483647);
}

TEST_F(ProgressBars, APlayEndingWhileTheBarsAreMadeLeavesTheirOtherPicturesEmpty)
{
    // Each bar asks before it makes its picture: they are the load's last questions.
    constexpr int kBars = 40;
    // The bars' own pictures follow the two defined ones, so bar b's picture is number 2 + b.
    std::string text = "$CGF=\"<40*10:FF0000:255>\",\"<40*10:808080:255>\"\r\n#ALL=0,0\r\n#ALL=1,1\r\n";
    for (int b = 0; b < kBars; ++b)
        text += "#PBD=0,1,100,0,10,1,0,0,0,0\r\n";
    m_Folder.Write("b.qpb", text);
    // The bars whose picture was made, and the questions the load asked.
    const auto load = [&](int endFrom) {
        CEndFromQuestion core(endFrom);
        QLayer layer;
        layer.LoadFile(m_Folder.Engine("b.qpb"));
        layer.SwapContents();
        int made = 0;
        for (int b = 0; b < kBars; ++b)
            made += layer.GetShownCellControl().GetCg(2 + b)->m_Masked ? 1 : 0;
        return std::pair(made, core.Questions());
    };
    // With endFrom 0 the whole load runs and records how many questions it asked.
    const auto [whole, questions] = load(0);
    EXPECT_EQ(whole, kBars);
    for (const int made : {0, kBars / 2})
        EXPECT_EQ(load(questions - kBars + 1 + made).first, made);
}

TEST_F(ProgressBars, BadBarsAndPicturesAreReported)
{
    CDebugLineCapture capture;
    // No "$CGF": the bars' own pictures are still there, after no defined one.
    QLayerContent& content = Show("b.qpb", {"#PBD=0,1,100,0,10,1,0,0,0,0", "#PBA=1,5,0,0,0,0"});
    auto& bars = static_cast<QProgressBarContent&>(content);
    // With no "$CGF", the bar's own picture becomes number 0, the only one.
    EXPECT_EQ(bars.GetBars()[0].m_Picture, 0);
    EXPECT_EQ(Cells().GetCgCount(), 1);
    content.SetBarPosition(0, 0, 0);
    content.SetBarValueInt(0, 50);
    // Bar 1 does not exist, so this adds a bar-number report. Bar 0 reports its bad picture number
    // once, even though it is set and then drawn.
    content.SetBarValueInt(1, 50);
    Frame();
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"【エラー】 プログレスバー番号が不正な値です.",
                                                         "【エラー】 プログレスバーの画像番号が不正な値です.（バー番号：0）",
                                                         "【エラー】 プログレスバー番号が不正な値です."}));
}

} // namespace
