#include "text/layout/LineLayout.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/FixedLetterRenderer.h"
#include "text/layout/LetterQueries.h"
#include "text/layout/QParagraphStyle.h"
#include "text/style/QLetterStyle.h"
#include "text/tags/TagCodes.h"
#include "text/tags/TextControl.h"

namespace {

// One page laid out in the text block's order of calls.
struct LayoutPage {
    std::vector<LetterInfo> letters;
    std::vector<QLineRecord> lines;
    QParagraphStyle style;

    std::size_t LineCount() const { return lines.size() - 1; }
    // The characters of line k.
    std::string Row(std::size_t k) const
    {
        std::string row;
        for (int i = lines[k].First; i < lines[k + 1].First; ++i) {
            if (!letters[static_cast<std::size_t>(i)].IsTag())
                row += letters[static_cast<std::size_t>(i)].Text();
        }
        return row;
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (std::size_t k = 0; k < LineCount(); ++k)
            rows.push_back(Row(k));
        return rows;
    }
    // The x of the n-th character record (tags not counted).
    std::int32_t CharX(std::size_t n) const
    {
        for (const LetterInfo& l : letters) {
            if (!l.IsTag() && n-- == 0)
                return l.X;
        }
        return -999;
    }
};

LayoutPage Layout(std::string_view text, std::int32_t width, QParagraphStyle pageStyle = {}, QLetterStyle letterStyle = {})
{
    LayoutPage page;
    page.style = pageStyle;
    page.lines.push_back({0, 0, 0});
    TextControl::SetLetterInfo(text, page.letters);
    page.style.ApplyTags(page.letters, letterStyle.Size, false);
    MeasureLetters(page.letters, letterStyle);
    LayoutLines(page.letters, page.lines, page.style, pageStyle.Track, width);
    MeasureLines(page.letters, page.lines, letterStyle.Size, pageStyle.Feed, pageStyle.Baseline);
    return page;
}

std::string Repeat(std::string_view unit, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += unit;
    return s;
}

class LineLayout : public ::testing::Test {
protected:
    CFixedLetterRenderer renderer;
};

TEST_F(LineLayout, BreaksWhereTheLetterPassesTheAvailableWidth)
{
    // Reset style, width 640: the right indent is one letter, so 21 letters of 28 fit (588),
    // the 22nd would end at 616 > 612.
    const LayoutPage page = Layout(Repeat("あ", 30), 640);
    ASSERT_EQ(page.LineCount(), 2u);
    EXPECT_EQ(page.Row(0), Repeat("あ", 21));
    EXPECT_EQ(page.lines[1].First, 21);
    EXPECT_EQ(page.CharX(21), 0);
    EXPECT_TRUE(page.letters[21].LineStart);
    EXPECT_FALSE(page.letters[20].LineStart);
    EXPECT_EQ(page.lines.back().First, 30);
    // 588 available: the 21st letter ends exactly there and stays.
    EXPECT_EQ(Layout(Repeat("あ", 30), 616).Row(0), Repeat("あ", 21));
}

TEST_F(LineLayout, KinsokuAtTheBreak)
{
    struct Case { std::string text; std::vector<std::string> rows; };
    const std::string fit = Repeat("あ", 21);
    const std::vector<Case> cases = {
        // A "。" that overflows stays on the line it ends, hanging into the right indent.
        {fit + "。い", {fit + "。", "い"}},
        {fit + "。", {fit + "。"}},
        {fit + "。<B>", {fit + "。"}},
        // "（" as the last letter that fits goes to the next line with the letter after it.
        {Repeat("あ", 20) + "（い）", {Repeat("あ", 20), "（い）"}},
        // Two forbidden letters in a row: the letter before them goes along.
        {Repeat("あ", 20) + "う」。え", {Repeat("あ", 20), "う」。え"}},
        // A letter wider than the area stays alone on its line.
        {"<SIZE=700>あ<SIZE=28>いう", {"あ", "いう"}},
        // Breaks by BR and paragraph break.
        {"あ<BR>い|う", {"あ", "い", "う"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Layout(c.text, 640).Rows(), c.rows) << c.text;
}

TEST_F(LineLayout, ParagraphTagsHoldForTheWholePage)
{
    const std::string body = Repeat("あ", 30);
    const LayoutPage atStart = Layout("<LEFTINDENT=56><RIGHTINDENT=100>" + body, 640);
    const LayoutPage atEnd = Layout(body + "<LEFTINDENT=56><RIGHTINDENT=100>", 640);
    EXPECT_EQ(atStart.Rows(), atEnd.Rows());
    EXPECT_EQ(atStart.Rows()[0], Repeat("あ", 17));   // 540 available, from 56 (first indent = left)
    EXPECT_EQ(atStart.CharX(0), 56);
    EXPECT_EQ(atStart.CharX(18), atEnd.CharX(18));
}

TEST_F(LineLayout, IndentsWrapAndNoReturn)
{
    // Without word wrap and a right indent the whole width is available: 22 letters fit.
    EXPECT_EQ(Layout("</WORDRAP>" + Repeat("あ", 30), 640).Row(0), Repeat("あ", 22));
    // NORETURN never breaks a line, but BR and paragraph breaks still do.
    const LayoutPage noReturn = Layout("<NORETURN>" + Repeat("あ", 40) + "<BR>い|う", 640);
    EXPECT_EQ(noReturn.Rows(), (std::vector<std::string>{Repeat("あ", 40), "い", "う"}));
    EXPECT_EQ(noReturn.CharX(39), 39 * 28);

    // First indent starts each paragraph's first line; the left indent the others.
    const LayoutPage indents = Layout("<FIRSTINDENT=28><LEFTINDENT=14>" + Repeat("あ", 25) + "|い", 640);
    EXPECT_EQ(indents.CharX(0), 28);
    EXPECT_EQ(indents.CharX(indents.Row(0).size() / 2), 14);
    EXPECT_EQ(indents.CharX(25), 28);
}

TEST_F(LineLayout, AutoIndentFollowsTheOpeningMark)
{
    const std::string text = "<AUTOINDENT=\"「\">名前「" + Repeat("あ", 40) + "|" + Repeat("い", 25);
    const LayoutPage page = Layout(text, 640);
    ASSERT_GE(page.LineCount(), 4u);
    const std::size_t secondLine = page.Row(0).size() / 2;
    EXPECT_EQ(page.CharX(secondLine), 3 * 28);          // just after the "「"
    // After the paragraph break, the first line starts at the first indent again (0) and
    // the indent set by the mark stays for the page's other lines.
    std::size_t afterBreak = 0;
    for (std::size_t k = 0; k < page.LineCount(); ++k) {
        if (page.Row(k).rfind("い", 0) == 0) {
            afterBreak = k;
            break;
        }
    }
    ASSERT_GT(afterBreak, 0u);
    EXPECT_EQ(page.letters[static_cast<std::size_t>(page.lines[afterBreak].First)].X, 0);
    EXPECT_EQ(page.letters[static_cast<std::size_t>(page.lines[afterBreak + 1].First)].X, 3 * 28);

    // A mark past two thirds of the width sets nothing.
    const LayoutPage late = Layout("<AUTOINDENT=\"「\">" + Repeat("あ", 15) + "「" + Repeat("う", 20), 640);
    EXPECT_EQ(late.letters[static_cast<std::size_t>(late.lines[1].First)].X, 0);
    // 588 available: a mark ending at 392, two thirds, sets nothing; one letter sooner it does.
    const LayoutPage atBound = Layout("<AUTOINDENT=\"「\">" + Repeat("あ", 13) + "「" + Repeat("う", 20), 616);
    EXPECT_EQ(atBound.letters[static_cast<std::size_t>(atBound.lines[1].First)].X, 0);
    const LayoutPage within = Layout("<AUTOINDENT=\"「\">" + Repeat("あ", 12) + "「" + Repeat("う", 20), 616);
    EXPECT_EQ(within.letters[static_cast<std::size_t>(within.lines[1].First)].X, 13 * 28);
}

TEST_F(LineLayout, TabsTrackAndAlignment)
{
    // TAB moves to the next stop; with no TABWIDTH (0) it does not move.
    EXPECT_EQ(Layout("あ\tい", 640).CharX(1), 28);
    const LayoutPage tabs = Layout("<TABWIDTH=100>あ\tい\tう", 640);
    EXPECT_EQ(tabs.CharX(1), 100);
    EXPECT_EQ(tabs.CharX(2), 200);
    EXPECT_TRUE(tabs.letters[1].LineStart);    // the line's first character
    EXPECT_FALSE(tabs.letters[2].LineStart);   // the TAB itself
    EXPECT_FALSE(tabs.letters[3].LineStart);   // a letter after a TAB
    EXPECT_EQ(Layout("<TABWIDTH=-5>あ\tい", 640).CharX(1), 28);

    // TRACK changes only the advance of the letters after it.
    const LayoutPage track = Layout("ああ<TRACK=10>いいう", 640);
    EXPECT_EQ(track.CharX(1), 28);
    EXPECT_EQ(track.CharX(2), 56);
    EXPECT_EQ(track.CharX(3), 56 + 38);
    EXPECT_EQ(track.CharX(4), 56 + 76);

    // Right alignment puts the last letter's left edge at the available width (612);
    // centring moves the line half as far; a closing BR does not count as the last letter.
    const LayoutPage right = Layout("<ALIGN=right>あい<BR>う", 640);
    EXPECT_EQ(right.CharX(1), 612);
    EXPECT_EQ(right.CharX(0), 584);
    EXPECT_EQ(right.CharX(2), 612);
    EXPECT_EQ(Layout("<ALIGN=center>あい", 640).CharX(0), (612 - 28) / 2);
    const LayoutPage wrapped = Layout("<ALIGN=right>" + Repeat("あ", 23), 640);
    EXPECT_EQ(wrapped.CharX(20), 612);
    // Aligned by the page style, a text may begin with its line break: the first line is
    // that record alone.
    QParagraphStyle rightPage;
    rightPage.Align = 2;
    const LayoutPage leadingBreak = Layout("<BR>あ", 640, rightPage);
    EXPECT_EQ(leadingBreak.Rows(), (std::vector<std::string>{"", "あ"}));
    EXPECT_EQ(leadingBreak.CharX(0), 612);
}

TEST_F(LineLayout, FeedAndBaseline)
{
    struct Case { const char* feed; std::int32_t spacing; };
    const Case cases[] = {{"<FEED=0>", 0}, {"<FEED=-4>", 4}, {"<FEED=40>", 12}, {"", -27}};
    for (const Case& c : cases) {
        const LayoutPage page = Layout(std::string(c.feed) + "あ<BR>い", 640);
        ASSERT_EQ(page.LineCount(), 2u);
        EXPECT_EQ(page.lines[0].Height, 28);
        EXPECT_EQ(page.lines[0].Spacing, c.spacing) << c.feed;
    }
    // Letters sit on the line's bottom, raised by the baseline in force where they stand.
    const LayoutPage page = Layout("<SIZE=40>あ<SIZE=20>い<BASELINE=5>う<BR>え", 640);
    EXPECT_EQ(page.lines[0].Height, 40);
    EXPECT_EQ(page.letters[1].YOffset, 0);
    EXPECT_EQ(page.letters[3].YOffset, 20);
    EXPECT_EQ(page.letters[5].YOffset, 15);
    EXPECT_EQ(page.letters[7].YOffset, -5);   // the next line keeps the running baseline
    // A line of tags only takes the default height; the closing record too.
    const LayoutPage empty = Layout("<BR>", 640);
    EXPECT_EQ(empty.lines[0].Height, 28);
    EXPECT_EQ(empty.lines.back().Height, 28);
}

TEST_F(LineLayout, EmptyTextHasOnlyTheClosingRecord)
{
    const LayoutPage page = Layout("", 640);
    EXPECT_EQ(page.LineCount(), 0u);
    ASSERT_EQ(page.lines.size(), 1u);
    EXPECT_EQ(page.lines[0].First, 0);
}

TEST_F(LineLayout, StyleTagsBuildDefaults)
{
    std::vector<LetterInfo> letters;
    TextControl::SetLetterInfo("<SIZE=20><B><TRACK=3><FEED=-2><BASELINE=1><ALIGN=right><C>?", letters);
    QLetterStyle letter;
    QParagraphStyle paragraph;
    ApplyStyleTags(letters, letter, paragraph);
    EXPECT_EQ(letter.Size, 20);
    EXPECT_TRUE(letter.Bold);
    EXPECT_EQ(paragraph.Track, 3);
    EXPECT_EQ(paragraph.Feed, -2);
    EXPECT_EQ(paragraph.Baseline, 1);
    EXPECT_EQ(paragraph.Align, 2);
    EXPECT_TRUE(paragraph.Question);
}

// Over random pages: lines cover the letters in order, each line but a trailing one of tags
// holds a content letter,
// x grows along a line, the first character of a line alone is marked, and letters stay
// inside the available width except a hanging forbidden letter or a line's only letter.
TEST_F(LineLayout, PropertiesHoldOverRandomPages)
{
    std::mt19937 random(12345);
    const std::vector<std::string> pieces = {"あ", "い", "A", "b", "。", "、", "」", "（", "「", "<B>",
                                             "<SIZE=14>", "<SIZE=28>", "<SIZE=60>", "<TRACK=3>",
                                             "<TRACK=0>", "<BR>", "|", "\t", "<C>", "漢[かん]"};
    for (int round = 0; round < 300; ++round) {
        std::string text = (round % 3 == 0) ? "<TABWIDTH=50>" : "";
        const int count = static_cast<int>(random() % 80);
        for (int i = 0; i < count; ++i)
            text += pieces[random() % pieces.size()];
        const std::int32_t width = 40 + static_cast<std::int32_t>(random() % 600);
        const LayoutPage page = Layout(text, width);
        const std::int64_t avail = std::int64_t{width} - page.style.RightIndent;
        ASSERT_EQ(static_cast<std::size_t>(page.lines.back().First), page.letters.size()) << text;
        for (std::size_t k = 0; k < page.LineCount(); ++k) {
            const auto from = static_cast<std::size_t>(page.lines[k].First);
            const auto to = static_cast<std::size_t>(page.lines[k + 1].First);
            ASSERT_LT(from, to) << text;
            // Only tags after the last break may make a line of their own.
            if (k + 1 < page.LineCount()) {
                ASSERT_TRUE(HasContentLetter(page.letters, from, to)) << text;
            }
            bool seenCharacter = false;
            bool seenTab = false;
            std::int64_t previousEnd = INT64_MIN;
            std::size_t characters = 0;
            for (std::size_t i = from; i < to; ++i) {
                const LetterInfo& l = page.letters[i];
                if (l.IsTag()) {
                    seenTab = seenTab || l.TagCode == kTagTab;
                    continue;
                }
                ++characters;
                EXPECT_EQ(l.LineStart, !seenCharacter && !seenTab) << text << " letter " << i;
                ASSERT_GE(l.X, previousEnd) << text;
                previousEnd = l.X + l.Width;
                seenCharacter = true;
            }
            for (std::size_t i = from; i < to; ++i) {
                const LetterInfo& l = page.letters[i];
                if (l.IsTag() || l.X + l.Width <= avail || characters == 1)
                    continue;
                // Only a line-start forbidden letter may hang, and only as the line's last
                // character.
                EXPECT_TRUE(IsLetterInSet(l, page.style.FirstWordWrap)) << text << " letter " << i;
            }
        }
    }
}

TEST_F(LineLayout, HugeValuesSaturate)
{
    const LayoutPage page = Layout("<NORETURN><TRACK=2000000000>あいうえ<FEED=9999999999>", 640);
    EXPECT_EQ(page.CharX(3), INT32_MAX);
    EXPECT_EQ(page.lines[0].Spacing, INT32_MAX - 28);
}

} // namespace
