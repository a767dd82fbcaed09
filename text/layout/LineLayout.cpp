/*
 * Runs page layout in stages. ApplyStyleTags folds a page's tags into the working styles, and
 * MeasureLetters sizes each character. LayoutLines then places letters on lines and appends line
 * records, which MeasureLines needs to fill heights, spacings and each character's vertical
 * offset. Tags ride among the letters, so their order decides which track, feed or baseline is in
 * force.
 */
#include "text/layout/LineLayout.h"

#include "foundation/types/SaturatedInt.h"
#include "text/layout/LetterQueries.h"
#include "text/layout/QParagraphStyle.h"
#include "text/style/QLetterStyle.h"
#include "text/tags/TagCodes.h"

namespace {

void Place(LetterInfo& letter, std::int64_t x, bool lineStart)
{
    letter.X = SaturateToInt(x);
    letter.LineStart = lineStart;
}

bool IsLineEndTag(const LetterInfo& letter)
{
    return letter.IsTag() && (letter.TagCode == kTagBreak || letter.TagCode == kTagParagraph);
}

// Where a line breaks whose character j went past the available width (kinsoku): the
// index of the next line's first letter.
std::size_t BreakAt(const std::vector<LetterInfo>& letters, std::size_t j, std::size_t d,
                    const QParagraphStyle& style)
{
    const std::size_t n = letters.size();
    // FirstWordWrap holds characters that may not begin a line. When the overflowing letter is one
    // of them, it hangs past the width as long as the next content letter may begin a line.
    if (IsLetterInSet(letters[j], style.FirstWordWrap)) {
        const std::size_t next = NextContentLetter(letters, j + 1);
        if (next == n)
            return n;   // only tags follow: the line takes them all
        if (!IsLetterInSet(letters[next], style.FirstWordWrap))
            return next;   // the letter may not begin a line: it hangs past the width
        // With two such letters in a row, the break moves to before the previous content letter,
        // which then goes down with the overflowing one.
        j = PrevContentLetter(letters, j, d);
    }
    std::size_t brk = j;
    const std::size_t before = PrevContentLetter(letters, j, d);
    if (before < j && IsLetterInSet(letters[before], style.LastWordWrap))
        brk = before;   // an opening bracket goes to the next line with what follows it
    // A break that would leave the line with no content letter keeps its first content letter:
    // with d 0, letter 0 an opening bracket and j 1, brk goes from 0 to 1.
    if (!HasContentLetter(letters, d, brk)) {
        const std::size_t first = NextContentLetter(letters, d);
        brk = first < n ? first + 1 : n;
    }
    return brk;
}

void AlignLine(std::vector<LetterInfo>& letters, std::size_t d, std::size_t brk, std::int32_t align,
               std::int64_t avail)
{
    if ((align != 1 && align != 2) || brk <= d)
        return;
    std::size_t last = brk - 1;
    // A closing BR or paragraph tag is skipped, so the last visible letter decides the free space.
    if (IsLineEndTag(letters[last]) && last != 0)
        --last;
    if (last < d)
        return;
    const std::int64_t free = avail - letters[last].X;
    // Align 1 centres and align 2 moves right, using the space after the last letter's X: avail
    // 600, X 400 and centring give a shift of 100.
    const std::int64_t shift = align == 1 ? free / 2 : free;
    for (std::size_t k = d; k <= last; ++k)
        letters[k].X = SaturateToInt(letters[k].X + shift);
}

// The track in force after the letters [from, to), starting from track.
std::int32_t TrackAfter(const std::vector<LetterInfo>& letters, std::size_t from, std::size_t to, std::int32_t track)
{
    for (std::size_t k = from; k < to; ++k) {
        if (letters[k].IsTag() && letters[k].TagCode == kTagTrack)
            track = SaturateToInt(letters[k].Value1);
    }
    return track;
}

} // namespace

void ApplyStyleTags(const std::vector<LetterInfo>& letters, QLetterStyle& letterStyle, QParagraphStyle& paragraph)
{
    for (const LetterInfo& letter : letters) {
        if (!letter.IsTag())
            continue;
        const std::int32_t code = letter.TagCode;
        if (IsLetterStyleTag(code))
            letterStyle.ApplyTag(letter);
        else if (code == kTagTrack)
            paragraph.Track = SaturateToInt(letter.Value1);
        else if (code == kTagFeed)
            paragraph.Feed = SaturateToInt(letter.Value1);
        else if (code == kTagBaseline)
            paragraph.Baseline = SaturateToInt(letter.Value1);
        else if (IsParagraphTag(code) || code == kTagQuestionEnd)
            paragraph.ApplyTag(letter);
    }
}

void MeasureLetters(std::vector<LetterInfo>& letters, const QLetterStyle& letterStyle)
{
    // Works on a copy, so tags inside the page do not change the caller's style.
    QLetterStyle style = letterStyle;
    for (LetterInfo& letter : letters) {
        if (letter.IsTag()) {
            style.ApplyTag(letter);
            continue;
        }
        style.Text.assign(letter.Text());
        style.Ruby = letter.Ruby;
        style.Measure(letter.Width, letter.Height);
    }
}

void LayoutLines(std::vector<LetterInfo>& letters, std::vector<QLineRecord>& lines, QParagraphStyle& style,
                 std::int32_t track, std::int32_t width)
{
    const std::size_t n = letters.size();
    const std::int64_t avail = std::int64_t{width} - style.RightIndent;
    std::size_t d = 0;
    bool firstLine = true;
    bool autoIndentDone = false;
    while (d < n) {
        // A paragraph's first line starts at the first indent and other lines at the left indent,
        // which auto indent may have moved.
        std::int64_t x = firstLine ? style.FirstIndent : style.LeftIndent;
        bool lineStart = true;
        std::int32_t lineTrack = track;
        std::size_t brk = n;
        bool nextFirst = firstLine;
        for (std::size_t j = d; j < n; ++j) {
            LetterInfo& letter = letters[j];
            if (letter.IsTag()) {
                const std::int32_t code = letter.TagCode;
                if (code == kTagTab) {
                    if (style.TabWidth > 0)
                        x = (x / style.TabWidth + 1) * style.TabWidth;
                    lineStart = false;
                    Place(letter, x, false);
                    continue;
                }
                if (code == kTagTrack)
                    lineTrack = SaturateToInt(letter.Value1);
                Place(letter, x, lineStart);
                // The break tag stays on the line it ends. A paragraph tag makes the next line a
                // first line again and re-arms auto indent.
                if (code == kTagBreak || code == kTagParagraph) {
                    brk = j + 1;
                    nextFirst = code == kTagParagraph;
                    if (nextFirst)
                        autoIndentDone = false;
                    break;
                }
                continue;
            }
            Place(letter, x, lineStart);
            lineStart = false;
            x += std::int64_t{letter.Width} + lineTrack;
            // The letter is placed before this test, so it is the letter that overflowed. NoReturn
            // turns off width breaks, leaving only BR and paragraph tags to end lines.
            if (x > avail && !style.NoReturn) {
                brk = BreakAt(letters, j, d, style);
                nextFirst = false;
                // Tags that stay on the line after the hanging letter stand at the pen.
                for (std::size_t k = j + 1; k < brk; ++k)
                    Place(letters[k], x, false);
                break;
            }
            // On a paragraph's first line, a letter from the AutoIndent set that ends before two
            // thirds of avail sets the left indent to the pen after it, once per paragraph. With
            // avail 600, it must end before 400; the change stays in the caller's style.
            if (!autoIndentDone && firstLine && !style.AutoIndent.empty() && x < (2 * avail) / 3 &&
                IsLetterInSet(letter, style.AutoIndent)) {
                style.LeftIndent = SaturateToInt(x);
                autoIndentDone = true;
            }
        }
        AlignLine(letters, d, brk, style.Align, avail);
        // lines starts with {0}, so each record appended holds the next line's first letter and
        // the last one holds n. Letters from brk on are placed again on the next pass.
        lines.push_back({SaturateToInt(static_cast<std::int64_t>(brk)), 0, 0});
        track = TrackAfter(letters, d, brk, track);
        d = brk;
        firstLine = nextFirst;
    }
}

void MeasureLines(std::vector<LetterInfo>& letters, std::vector<QLineRecord>& lines, std::int32_t defaultHeight,
                  std::int32_t feed, std::int32_t baseline)
{
    if (lines.empty())
        return;
    const std::size_t count = lines.size() - 1;   // the last record closes the layout
    auto span = [&](std::size_t k, std::size_t& from, std::size_t& to) {
        from = static_cast<std::size_t>(std::max(0, lines[k].First));
        to = std::min(static_cast<std::size_t>(std::max(0, lines[k + 1].First)), letters.size());
    };
    std::int32_t runningFeed = feed;
    for (std::size_t k = 0; k < count; ++k) {
        std::size_t from = 0;
        std::size_t to = 0;
        span(k, from, to);
        bool hasCharacter = false;
        std::int32_t height = 0;
        for (std::size_t i = from; i < to; ++i) {
            const LetterInfo& letter = letters[i];
            if (letter.IsTag()) {
                if (letter.TagCode == kTagFeed)
                    runningFeed = SaturateToInt(letter.Value1);
            } else if (!hasCharacter || letter.Height > height) {
                height = letter.Height;
                hasCharacter = true;
            }
        }
        lines[k].Height = hasCharacter ? height : defaultHeight;
        lines[k].Spacing = runningFeed;
    }
    lines[count].Height = defaultHeight;
    lines[count].Spacing = runningFeed;

    for (std::size_t k = 0; k < count; ++k) {
        const std::int64_t spacing = lines[k].Spacing;
        // A positive feed includes the next line's height, which is taken off: feed 40 before a
        // 24-high line leaves 16. A zero or negative feed is a plain gap, so -8 gives 8.
        lines[k].Spacing = SaturateToInt(spacing > 0 ? spacing - lines[k + 1].Height : -spacing);
    }

    std::int32_t runningBaseline = baseline;
    for (std::size_t k = 0; k < count; ++k) {
        std::size_t from = 0;
        std::size_t to = 0;
        span(k, from, to);
        for (std::size_t i = from; i < to; ++i) {
            LetterInfo& letter = letters[i];
            if (letter.IsTag()) {
                if (letter.TagCode == kTagBaseline)
                    runningBaseline = SaturateToInt(letter.Value1);
            } else {
                // Characters sit on the line's bottom, raised by the baseline: a 32-high line, a
                // 24-high letter and baseline 4 give an offset of 4.
                letter.YOffset = SaturateToInt(std::int64_t{lines[k].Height} - letter.Height - runningBaseline);
            }
        }
    }
}
