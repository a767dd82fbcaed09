/*
 * Tests QTextBlock, which turns tagged text into a list of segments (letters, line ends, tags,
 * then a text end and a final mark) and steps a cursor over them. Letter sizes come from
 * CFixedLetterRenderer. The last test stores pages in a QTextHistory, pages back and forth through
 * them, and checks when that history is cleared. Kinds reduces the segment list to its kinds so
 * that a whole page can be compared in one line.
 */
#include "text/block/QTextBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FixedLetterRenderer.h"
#include "text/block/TextQuality.h"
#include "text/history/QTextHistory.h"
#include "text/tags/TagCodes.h"

namespace {

class TextBlock : public ::testing::Test {
protected:
    CFixedLetterRenderer renderer;
    QTextHistory history;
    QTextBlock block;

    // Every test starts with the full 640 x 480 area. The last test shows that calling SetArea
    // again with another size clears the history.
    void SetUp() override { block.SetArea(0, 0, 640, 480, false); }

    std::vector<std::int32_t> Kinds() const
    {
        std::vector<std::int32_t> kinds;
        for (const QTextSegment& s : block.GetSegments())
            kinds.push_back(s.Kind);
        return kinds;
    }
};

TEST_F(TextBlock, PagesEndWithTextEndAndFinalMark)
{
    // Even an empty text ends in the text end and the final mark, so a page always has at least
    // two segments.
    block.SetText("", false, false);
    EXPECT_EQ(Kinds(), (std::vector<std::int32_t>{kSegmentTextEnd, kSegmentFinalMark}));

    // Reset clears the page before the next SetText.
    block.Reset();
    block.SetText("あい<BR>う", false, false);
    EXPECT_EQ(Kinds(), (std::vector<std::int32_t>{kSegmentLetter, kSegmentLetter, kSegmentLineEnd, kSegmentLetter,
                                                  kSegmentTextEnd, kSegmentFinalMark}));

    // Advancing past the final mark keeps returning it.
    for (int i = 0; i < 6; ++i)
        block.Advance();
    // The cursor counts advances, so the sixth advance reaches the sixth segment, the final mark.
    EXPECT_EQ(block.GetSegment().Kind, kSegmentFinalMark);
    block.Advance();
    block.Advance();
    EXPECT_EQ(block.GetSegment().Kind, kSegmentFinalMark);
    EXPECT_EQ(block.GetNextSegment().Kind, kSegmentFinalMark);
}

TEST_F(TextBlock, AdvanceShowsTheCurrentAndTheNextSegment)
{
    // Before any text is set, the current segment has kind None.
    EXPECT_EQ(block.GetSegment().Kind, kSegmentNone);
    block.SetText("あい", false, false);
    block.Advance();
    EXPECT_EQ(block.GetSegment().Style.Text, "あ");
    EXPECT_EQ(block.GetNextSegment().Style.Text, "い");
    // One advance shows the first segment at cursor 1, and the next segment is the one after it.
    EXPECT_EQ(block.GetCursor(), 1);
}

TEST_F(TextBlock, SegmentsCarryTheirLineAndStyle)
{
    // The quality is a project-wide setting, so it is set back to 1 at the end of the test;
    // otherwise later tests would see 2.
    SetProjectTextQuality(2);
    block.SetText("<SIZE=40>あ<SIZE=20>い<BR><C>う<WAIT=300>?", true, false);
    const auto& s = block.GetSegments();
    ASSERT_EQ(Kinds(), (std::vector<std::int32_t>{kSegmentLetter, kSegmentLetter, kSegmentLineEnd, kSegmentTag,
                                                  kSegmentLetter, kSegmentTag, kSegmentTag, kSegmentTextEnd,
                                                  kSegmentFinalMark}));
    // The first line is 40 high; a positive feed of 1 gives 1 - 20 to the next line (20 high).
    EXPECT_EQ(s[0].LineHeight, 40);
    EXPECT_EQ(s[1].LineHeight, 40);
    EXPECT_EQ(s[0].LineSpacing, 1 - 20);
    EXPECT_EQ(s[0].Style.Size, 40);
    EXPECT_EQ(s[1].Style.Size, 20);
    // "い" starts right after the 40-wide "あ". Its Y of 20 is 40 - 20, which puts the smaller
    // letter on the bottom of the 40-high line.
    EXPECT_EQ(s[1].Style.X, 40);
    EXPECT_EQ(s[1].Style.Y, 20);
    EXPECT_EQ(s[1].Width, 20);
    EXPECT_EQ(s[1].Style.Quality, 2);
    EXPECT_TRUE(s[0].LineStart);
    EXPECT_FALSE(s[1].LineStart);
    // A line end carries the flag of the next line's first record (the <C> before "う").
    EXPECT_TRUE(s[2].LineStart);
    EXPECT_EQ(s[3].Tag.Code, kTagClickWait);
    EXPECT_EQ(s[3].LineHeight, 20);   // the second line's one letter is 20 high
    // WAIT=300 becomes a tag segment that holds 300 as its value and has no text.
    EXPECT_EQ(s[5].Tag.Code, kTagWait);
    EXPECT_EQ(s[5].Tag.Value1, 300);
    EXPECT_TRUE(s[5].Style.Text.empty());
    // A trailing "?" becomes a QuestionEnd tag and marks the paragraph as a question.
    EXPECT_EQ(s[6].Tag.Code, kTagQuestionEnd);
    EXPECT_TRUE(block.GetParagraphStyle().Question);
    EXPECT_TRUE(block.GetParagraphStyle().AlreadyRead);
    SetProjectTextQuality(1);
}

TEST_F(TextBlock, ALineEndBeforeATabDoesNotStartALine)
{
    // A tab right after a line end keeps that line end from starting a line.
    block.SetText("あ<BR>\tい", false, false);
    const auto& s = block.GetSegments();
    ASSERT_EQ(s[1].Kind, kSegmentLineEnd);
    EXPECT_FALSE(s[1].LineStart);
}

TEST_F(TextBlock, ChoicesAreMarked)
{
    // A text that opens with "?" and lists its answers split by "%" begins with a ChoiceQuestion
    // tag marked as a choice.
    block.SetText("?はい%いいえ?", false, false);
    const auto& s = block.GetSegments();
    EXPECT_EQ(s[0].Kind, kSegmentTag);
    EXPECT_TRUE(s[0].Choice);
    EXPECT_EQ(s[0].Tag.Code, kTagChoiceQuestion);
}

TEST_F(TextBlock, DefaultFormatSetsThePageStyles)
{
    // The default format applies to each page. "FF0000" is read as RGB and stored as the COLORREF
    // 0x0000FF. TRACK=2 puts the second letter at 20 + 2 = 22. FEED=-4 gives a spacing of 4,
    // unlike the positive feed of the test above.
    block.SetDefaultFormat("<SIZE=20><COL=\"FF0000\"><FEED=-4><TRACK=2>");
    block.SetText("あい", false, false);
    const auto& s = block.GetSegments();
    EXPECT_EQ(s[0].Style.Size, 20);
    EXPECT_EQ(s[0].Style.Color, 0x0000FFu);
    EXPECT_EQ(s[1].Style.X, 22);
    EXPECT_EQ(s[0].LineHeight, 20);
    EXPECT_EQ(s[0].LineSpacing, 4);
}

TEST_F(TextBlock, PagesGoToTheHistoryAndComeBack)
{
    // Pages set with the third SetText argument true go into the history, so three pages give a
    // count of 3.
    block.SetArea(10, 20, 600, 100, true);
    for (const char* page : {"一", "二", "三"}) {
        block.Reset();
        block.SetText(page, false, true);
    }
    EXPECT_EQ(history.GetCount(), 3);
    block.HistoryBack();
    EXPECT_EQ(block.GetSegments()[0].Style.Text, "二");
    block.HistoryBack();
    EXPECT_EQ(block.GetSegments()[0].Style.Text, "一");
    block.HistoryNext();
    EXPECT_EQ(block.GetSegments()[0].Style.Text, "二");
    // HistoryLeave goes back to the newest page and ends browsing.
    block.HistoryLeave();
    EXPECT_EQ(block.GetSegments()[0].Style.Text, "三");
    EXPECT_FALSE(history.IsBrowsing());
    // The same area keeps the history; another one clears it.
    block.SetArea(10, 20, 600, 100, true);
    EXPECT_EQ(history.GetCount(), 3);
    block.SetArea(10, 20, 600, 120, true);
    EXPECT_EQ(history.GetCount(), 0);
}

} // namespace
