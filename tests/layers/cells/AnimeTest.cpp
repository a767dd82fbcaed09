// The animation programs of draw handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "foundation/debug/DebugLineCapture.h"
#include "foundation/services/FrameTime.h"
#include "layers/LayerTestScene.h"
#include "layers/anime/QAnimeHandle.h"
#include "layers/cells/AnimeCommands.h"
#include "layers/cells/QCellControl.h"
#include "script/file/QScriptFile.h"

namespace {

// Every test in this fixture runs at 20 ms a frame, so each wait in a program is counted in steps
// of 20.
class Anime : public LayerScene {
protected:
    void SetUp() override
    {
        LayerScene::SetUp();
        // The old frame time is saved before it is overwritten, so TearDown can put it back and
        // the 20 does not carry into later tests.
        m_OldFrameTime = GetFrameTime();
        SetFrameTime(20);
    }
    void TearDown() override
    {
        // The frame time is restored before the base TearDown, undoing SetUp in reverse order.
        SetFrameTime(m_OldFrameTime);
        LayerScene::TearDown();
    }
    // A program file of these lines; pictures 0-9 of 10 x 20 on the cell control.
    void Program(const std::vector<std::string>& lines)
    {
        std::string text;
        // Each call writes a.qan again with CR LF line ends, so a later Program call replaces the
        // program loaded by an earlier one.
        for (const auto& line : lines)
            text += line + "\r\n";
        m_Folder.Write("a.qan", text);
        // An ASSERT inside this void helper only returns from the helper, and gtest marks the test
        // failed; the calling test keeps running.
        ASSERT_TRUE(m_File.Load(m_Folder.Engine("a.qan"), -1));
        m_Cells.SetAnimeFile(&m_File);
        // AddCgs appends pictures, so each call adds ten more; only indices 0 to 9 get 10 x 20
        // images, and later ones stay without size.
        m_Cells.AddCgs(10, 0);
        for (int i = 0; i < 10; ++i)
            m_Cells.CreateCg(i, 10, 20, 0, false);
    }
    // The picture the handle shows: its index in the list, -1 for none.
    int Shown(int handle = 0)
    {
        // The shown cell is matched by pointer against the list to find its index; when no entry
        // matches, the result is -1.
        const QCell* cell = m_Cells.GetHandleCg(handle);
        for (int i = 0; i < m_Cells.GetCgCount(); ++i)
            if (m_Cells.GetCg(i) == cell)
                return i;
        return -1;
    }

    CTempFolder m_Folder;
    QScriptFile m_File;
    QCellControl m_Cells;
    int m_OldFrameTime = 0;
};

// A command's number is its three letters read as base-26 digits with A as 0, so ADR is 0 * 676 +
// 3 * 26 + 17 = 95.
TEST(AnimeCommands, TheFourteenCommandsHaveTheirNumbers)
{
    const std::pair<const char*, int> commands[] = {{"ADR", 95},   {"ADA", 78},   {"ADB", 79},   {"AER", 121},
                                                    {"ACS", 70},   {"AES", 122},  {"ALP", 301},  {"CCP", 1419},
                                                    {"CFM", 1494}, {"CDF", 1435}, {"CJP", 1601}, {"CIF", 1565},
                                                    {"CWT", 1943}, {"CED", 1459}};
    // 17576 is 26 cubed, the count of all three-letter codes, so this loop scans every number a
    // command can have.
    int handlers = 0;
    for (int n = 0; n < 17576; ++n)
        handlers += FindAnimeCommand(n) != nullptr;
    EXPECT_EQ(14, handlers);
    for (const auto& [name, number] : commands) {
        EXPECT_EQ(number, (name[0] - 'A') * 676 + (name[1] - 'A') * 26 + (name[2] - 'A')) << name;
        EXPECT_NE(nullptr, FindAnimeCommand(number)) << name;
    }
    // The values one below and one above that range must find no handler.
    EXPECT_EQ(nullptr, FindAnimeCommand(-1));
    EXPECT_EQ(nullptr, FindAnimeCommand(17576));
}

// Picture 2 shows at frame 1, and its 50 ms wait ends after three more 20 ms frames (60 ms), 10 ms
// over. Picture 3 at frame 4 therefore waits only 40 ms. ALP brings back picture 2 at frame 6, and
// the cycle repeats, giving changes at 9 and 11.
TEST_F(Anime, WaitsCarryTheirOvershootIntoTheNextWait)
{
    Program({":3", "@ADR 2,10,20,50", "@ADR 3,10,20,50", "@ALP"});
    m_Cells.QueueAnime(0, 3);
    std::vector<int> changes;
    int last = -1;
    for (int frame = 1; frame <= 11; ++frame) {
        m_Cells.StepAnimations();
        if (Shown() != last)
            changes.push_back(frame);
        last = Shown();
    }
    EXPECT_EQ((std::vector<int>{1, 4, 6, 9, 11}), changes);
    // Both ADR lines place the picture at (10, 20), so the position is the same whichever picture
    // is shown last.
    EXPECT_EQ(10, m_Cells.GetDrawState(0)->m_X);
    EXPECT_EQ(20, m_Cells.GetDrawState(0)->m_Y);
}

// CWT 0 does not end the frame, so the ten-line limit alone stops frame 1 after CWT 0 and ACS 1 to
// 9. Frame 2 then runs ACS 10, ACS 11 and CED.
TEST_F(Anime, AtMostTenLinesRunInAFrameAndAZeroWaitGoesOn)
{
    std::vector<std::string> lines{":1", "@CWT 0"};
    for (int i = 1; i <= 11; ++i)
        lines.push_back("@ACS " + std::to_string(i));
    lines.push_back("@CED");
    Program(lines);
    m_Cells.QueueAnime(0, 1);
    m_Cells.StepAnimations();
    EXPECT_EQ(9 * kFixedOne, m_Cells.GetAnimeValue(0));  // CWT 0 and nine ACS lines
    m_Cells.StepAnimations();
    EXPECT_FALSE(m_Cells.IsAnimeRunning(0));
    EXPECT_EQ(kFixedNone, m_Cells.GetAnimeValue(0));  // CED publishes the end value
}

// The fifth argument on the ADR line stops its 40 ms wait from holding the frame; picture 2 is
// still shown. CWT 1000 then holds the program so the value stays at 5.
TEST_F(Anime, ALineWithTooManyArgumentsWaitsNothing)
{
    Program({":1", "@ADR 2,0,0,40,9", "@ACS 5", "@CWT 1000"});
    m_Cells.QueueAnime(0, 1);
    m_Cells.StepAnimations();
    EXPECT_EQ(2, Shown());
    EXPECT_EQ(5 * kFixedOne, m_Cells.GetAnimeValue(0));  // the next line ran in the same frame
}

TEST_F(Anime, OriginCodesPlaceThePictureAndAPlainLineResetsThem)
{
    // ADA's fourth argument 5 places the 10 x 20 picture centred on the base. After CWT 20 has
    // passed, the ADR line without a code puts its top-left back on the base.
    Program({":1", "@ADA 0,0,0,5", "@CWT 20", "@ADR 0,0,0", "@CED"});
    m_Cells.AddHandles(1, 0);
    m_Cells.SetAnime(0, 1);
    m_Cells.SetAnimePosition(0, 100, 100);
    m_Cells.PlayAnime(0);
    m_Cells.StepAnimations();
    EXPECT_EQ(95, m_Cells.GetDrawState(0)->m_X);  // centred: 100 - 10 / 2
    EXPECT_EQ(90, m_Cells.GetDrawState(0)->m_Y);
    m_Cells.StepAnimations();
    EXPECT_EQ(100, m_Cells.GetDrawState(0)->m_X);
    EXPECT_EQ(100, m_Cells.GetDrawState(0)->m_Y);
}

TEST_F(Anime, ChangingToTheQueueTakesTheLastQueuedAnimation)
{
    // Animation 2 shows for 40 ms and then runs CCP. By that time the queue holds 4 and 6, and
    // only the last one, 6, is taken.
    Program({":2", "@ADR 2,0,0,40", "@CCP", ":4", "@ADR 4,0,0", "@CED", ":6", "@ADR 6,0,0", "@CED"});
    m_Cells.QueueAnime(0, 2);
    m_Cells.StepAnimations();
    m_Cells.QueueAnime(0, 4);
    m_Cells.QueueAnime(0, 6);
    m_Cells.StepAnimations();
    // Frame 1 starts the wait and frames 2 and 3 add 40 ms.
    m_Cells.StepAnimations();  // the wait is over: CCP, then animation 6 in the same frame
    EXPECT_EQ(6, Shown());
    EXPECT_EQ(6, m_Cells.GetAnimeNumber(0));
    EXPECT_TRUE(m_Cells.GetAnimeHandle(0)->m_Queue.empty());
}

// CCP takes the queued -1 and removes the animation from the handle in the same step. The handle
// then shows no picture and publishes kFixedNone.
TEST_F(Anime, ANegativeQueuedNumberRemovesTheAnimationInItsOwnStep)
{
    Program({":2", "@ADR 2,0,0,20", "@CCP", "@ADR 3,0,0"});
    m_Cells.QueueAnime(0, 2);
    m_Cells.StepAnimations();
    m_Cells.QueueAnime(0, -1);
    m_Cells.StepAnimations();
    EXPECT_EQ(nullptr, m_Cells.GetAnimeHandle(0));
    EXPECT_EQ(-1, Shown());
    EXPECT_EQ(kFixedNone, m_Cells.GetAnimeValue(0));
    // A further step runs with no animation on the handle.
    m_Cells.StepAnimations();
}

TEST_F(Anime, PausingAndPlayingKeepsTheValue)
{
    // AES 7,9 sets the values published on stop (7) and on pause (9). Playing again restores the
    // running value, 3, set by ACS.
    Program({":1", "@AES 7,9", "@ACS 3", "@CWT 1000"});
    m_Cells.SetAnime(0, 1);
    EXPECT_EQ(kFixedNone, m_Cells.GetAnimeValue(0));
    m_Cells.PlayAnime(0);
    EXPECT_EQ(0, m_Cells.GetAnimeValue(0));
    m_Cells.StepAnimations();
    EXPECT_EQ(3 * kFixedOne, m_Cells.GetAnimeValue(0));
    m_Cells.PauseAnime(0);
    EXPECT_EQ(9 * kFixedOne, m_Cells.GetAnimeValue(0));
    m_Cells.PlayAnime(0);
    EXPECT_EQ(3 * kFixedOne, m_Cells.GetAnimeValue(0));
    m_Cells.StopAnime(0);
    EXPECT_EQ(7 * kFixedOne, m_Cells.GetAnimeValue(0));
    EXPECT_EQ(-1, m_Cells.GetAnimeNumber(0));
}

TEST_F(Anime, ANumberWithoutLabelShowsThatPictureStill)
{
    Program({":1", "@CED"});
    // Label :7 does not exist, so 7 is taken as a picture index: picture 7 is shown still and
    // nothing runs. Index 12 is beyond the ten pictures.
    m_Cells.QueueAnime(0, 7);
    m_Cells.SetAnimePosition(0, 30, 40);
    m_Cells.StepAnimations();
    EXPECT_EQ(7, Shown());
    EXPECT_EQ(30, m_Cells.GetDrawState(0)->m_X);
    EXPECT_FALSE(m_Cells.IsAnimeRunning(0));
    m_Cells.QueueAnime(1, 12);  // no such picture either: nothing shown
    m_Cells.StepAnimations();
    EXPECT_EQ(-1, Shown(1));
}

TEST_F(Anime, LinesThatCannotRunEndTheFrameSafely)
{
    // The capture takes the debug lines for the whole test, so the lines logged for the failing
    // program lines do not reach the normal output.
    CDebugLineCapture capture;
    // A text line, an unknown command, a jump to a missing label, the end of the file; a
    // picture beyond the list is placed without a size.
    Program({":1", "@ADR 50,5,5", "hello", "@LUD", "@CJP \":XX\"", "@ACS 1", ":2", "@ACS 2"});
    m_Cells.QueueAnime(0, 1);
    // Each unrunnable line ends its frame; six steps are not enough to get past them to @ACS 1.
    for (int i = 0; i < 6; ++i)
        m_Cells.StepAnimations();
    EXPECT_EQ(0, m_Cells.GetAnimeValue(0));  // @ACS 1 never ran
    m_Cells.QueueAnime(1, 2);
    for (int i = 0; i < 3; ++i)
        m_Cells.StepAnimations();  // runs past the last line
    EXPECT_EQ(2 * kFixedOne, m_Cells.GetAnimeValue(1));
}

TEST_F(Anime, ProgramsHaveTheirOwnVariablesAndConditions)
{
    // #N comes from CDF, and CIF 1 takes its jump to :9, so ACS 5 and CED never run.
    Program({":1", "@CDF #N", "@CIF 1,\":9\"", "@ACS 5", "@CED", ":9", "@ACS 8", "@CJP \"\""});
    m_Cells.QueueAnime(0, 1);
    m_Cells.StepAnimations();
    // :9 sets 8, then the empty label jumps to the file's first line (the label line), so the
    // program runs again from "@CDF" until ten lines have run.
    EXPECT_EQ(8 * kFixedOne, m_Cells.GetAnimeValue(0));
    EXPECT_TRUE(m_Cells.IsAnimeRunning(0));
}

// Each row places one picture line on a base point. Sums beyond an int stop at kMax or kMin
// instead of wrapping. For example, base kMin + 3 with the picture centred needs kMin + 3 - 5 and
// gives kMin.
TEST_F(Anime, PlacesAtTheEndsOfAnIntStandAtTheEnds)
{
    constexpr int kMax = 2147483647;
    constexpr int kMin = -2147483647 - 1;
    struct Case {
        const char* line;  // the program's picture line; pictures are 10 x 20
        int baseX, baseY;
        int x, y;          // where the handle shows it
    };
    const Case cases[] = {
        {"@ADR 0,10,-10", 100, 100, 110, 90},
        {"@ADR 0,2147483647,2147483647", 100, 100, kMax, kMax},
        {"@ADR 0,-2147483648,-2147483648", -100, -100, kMin, kMin},
        {"@ADR 0,-10,10", kMax, kMin, kMax - 10, kMin + 10},
        {"@ADA 0,0,0,9", 100, 100, 90, 80},
        {"@ADA 0,0,0,9", kMin, kMin, kMin, kMin},
        {"@ADA 0,0,0,5", kMin + 3, kMin + 3, kMin, kMin},
        {"@ADA 0,-2147483648,0,9", -1, 0, kMin, -20},
        {"@ADR 999,2147483647,5", 100, 0, kMax, 5},  // a picture beyond the list: no size
    };
    // The loop calls Program again for each case, so each case has pictures 0 to 9 at 10 x 20.
    Program({":1", "@ADR 0,0,0"});  // the pictures
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Program({":1", c.line, "@CED"});
        m_Cells.SetAnime(0, 1);
        m_Cells.SetAnimePosition(0, c.baseX, c.baseY);
        m_Cells.PlayAnime(0);
        m_Cells.StepAnimations();
        const QAnimeHandle* anime = m_Cells.GetAnimeHandle(0);
        ASSERT_NE(anime, nullptr);
        // m_Current holds the point where the picture is drawn after clamping, read from the
        // animation handle.
        EXPECT_EQ(anime->m_Current.m_DrawX, c.x);
        EXPECT_EQ(anime->m_Current.m_DrawY, c.y);
        // A move of the base places the picture again.
        m_Cells.SetAnimePosition(0, c.baseX, c.baseY);
        EXPECT_EQ(anime->m_Current.m_DrawX, c.x);
    }
}

} // namespace
