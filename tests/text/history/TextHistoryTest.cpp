/*
 * Checks QTextHistory, which keeps pushed pages of text segments together with their paragraph
 * style, holds at most 100 entries, and moves a browsing cursor with Back and Forward. Page builds
 * a two-segment page: a letter carrying the page number, then a final mark. Shown fetches the
 * current page and reports its first segment: the number, "blank" for a final mark, or "?" when
 * nothing comes back.
 */
#include "text/history/QTextHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<QTextSegment> Page(int n)
{
    QTextSegment letter;
    letter.Kind = kSegmentLetter;
    letter.Style.Text = std::to_string(n);
    QTextSegment mark;
    mark.Kind = kSegmentFinalMark;
    return {letter, mark};
}

std::string Shown(const QTextHistory& history)
{
    std::vector<QTextSegment> segments;
    QParagraphStyle style;
    history.Fetch(segments, style);
    // A final mark at the head reads as "blank", which is what the history gives before any push
    // and before the oldest page.
    return segments.empty() ? "?" : segments[0].Kind == kSegmentFinalMark ? "blank" : segments[0].Style.Text;
}

TEST(TextHistory, KeepsTheNewestHundredPages)
{
    QTextHistory history;
    for (int n = 1; n <= 150; ++n)
        history.Push(Page(n), QParagraphStyle());
    // After 150 pushes, 100 entries remain, and GetCount reports one fewer than the entry count.
    EXPECT_EQ(history.EntryCount(), 100u);
    EXPECT_EQ(history.GetCount(), 99);
    EXPECT_EQ(Shown(history), "150");
    // Backing far past the start stops at 150 - 100 + 1 = 51.
    for (int i = 0; i < 200; ++i)
        history.Back();
    EXPECT_EQ(Shown(history), "51");   // the oldest kept page, where Back stays
}

TEST(TextHistory, WalksBackAndForth)
{
    QTextHistory history;
    history.Back();                    // nothing pushed: no browsing
    EXPECT_FALSE(history.IsBrowsing());
    EXPECT_EQ(Shown(history), "blank");
    for (int n = 1; n <= 3; ++n)
        history.Push(Page(n), QParagraphStyle());
    history.Forward();                 // only while browsing
    EXPECT_FALSE(history.IsBrowsing());
    history.Back();
    EXPECT_TRUE(history.IsBrowsing());
    EXPECT_EQ(Shown(history), "2");
    // From page 2, two Backs pass page 1 and reach the blank page, and a further Back stays there.
    history.Back();
    history.Back();
    EXPECT_EQ(Shown(history), "blank");
    history.Back();
    EXPECT_EQ(Shown(history), "blank");
    history.Forward();
    EXPECT_EQ(Shown(history), "1");
    history.Forward();
    EXPECT_EQ(Shown(history), "2");
    history.Forward();                 // from the page before the newest: browsing ends
    EXPECT_FALSE(history.IsBrowsing());
    EXPECT_EQ(Shown(history), "3");
    history.Back();
    // Leaving browsing puts the cursor back at 3, the newest of the three pages.
    history.LeaveBrowsing();
    EXPECT_FALSE(history.IsBrowsing());
    EXPECT_EQ(history.GetCursor(), 3);
}

TEST(TextHistory, KeepsThePageStyle)
{
    QTextHistory history;
    QParagraphStyle style;
    style.LineOverMode = 1;
    style.AutoIndent = "「";
    history.Push(Page(1), style);
    std::vector<QTextSegment> segments;
    QParagraphStyle out;
    history.Fetch(segments, out);
    EXPECT_EQ(out.LineOverMode, 1);
    EXPECT_EQ(out.AutoIndent, "「");
}

TEST(TextHistory, PushWhileBrowsingKeepsTheCursorInside)
{
    QTextHistory history;
    // With 99 pages, the blank page is still kept as the oldest entry, which the 200 Backs reach.
    for (int n = 1; n <= 99; ++n)
        history.Push(Page(n), QParagraphStyle());
    for (int i = 0; i < 200; ++i)
        history.Back();
    EXPECT_EQ(Shown(history), "blank");
    history.Push(Page(100), QParagraphStyle());   // the blank page is pushed out
    EXPECT_EQ(Shown(history), "1");
}

} // namespace
