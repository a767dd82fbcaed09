/*
 * Turns one page of tagged text into a flat list of segments (letters, tags, line ends, a text end
 * and a final mark) and steps through that list with a cursor. SetText parses the text into
 * letters, applies the page paragraph style, measures the letters and breaks lines at the width
 * SetArea kept, and then BuildTextSegments appends the segments. SetDefaultFormat and SetArea
 * therefore come before SetText. The history calls replace the segments and the working style with
 * a page fetched from the shared text history.
 */
#include "text/block/QTextBlock.h"

#include "text/block/TextQuality.h"
#include "text/history/QTextHistory.h"
#include "text/tags/TagCodes.h"
#include "text/tags/TextControl.h"

QTextBlock::QTextBlock()
{
    Reset();
}

void QTextBlock::SetArea(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, bool historyOwner)
{
    m_Width = width;
    if (historyOwner) {
        if (QTextHistory* history = QTextHistory::Get())
            history->SetOwnerArea(x, y, width, height);
    }
}

void QTextBlock::SetDefaultFormat(std::string_view text)
{
    m_PageLetterStyle = QLetterStyle();
    m_PageParagraphStyle.Reset();
    std::vector<LetterInfo> letters;
    TextControl::SetLetterInfo(text, letters);
    ApplyStyleTags(letters, m_PageLetterStyle, m_PageParagraphStyle);
}

void QTextBlock::SetText(std::string_view text, bool alreadyRead, bool toHistory)
{
    std::vector<QLineRecord> lines{{0, 0, 0}};
    // The working paragraph style restarts from the page's style on every call, so tags from an
    // earlier page do not carry over.
    m_Style = m_PageParagraphStyle;
    std::vector<LetterInfo> letters;
    TextControl::SetLetterInfo(text, letters);
    m_Style.ApplyTags(letters, m_PageLetterStyle.Size, alreadyRead);
    MeasureLetters(letters, m_PageLetterStyle);
    LayoutLines(letters, lines, m_Style, m_PageParagraphStyle.Track, m_Width);
    MeasureLines(letters, lines, m_PageLetterStyle.Size, m_PageParagraphStyle.Feed, m_PageParagraphStyle.Baseline);
    BuildTextSegments(*this, letters, lines, m_PageLetterStyle);
    if (toHistory) {
        if (QTextHistory* history = QTextHistory::Get())
            history->Push(m_Segments, m_Style);
    }
}

void QTextBlock::Reset()
{
    m_Segments.clear();
    m_Style.Reset();
    m_Cursor = 0;
    // With -1, GetSegment and GetNextSegment return the empty segment until the first Advance.
    m_Current = -1;
    m_Next = -1;
}

const QTextSegment& QTextBlock::SegmentAt(std::int32_t index) const
{
    // Indices out of range, including the -1 left by Reset, give the member empty segment instead
    // of reading past the vector.
    if (index < 0 || static_cast<std::size_t>(index) >= m_Segments.size())
        return m_Empty;
    return m_Segments[static_cast<std::size_t>(index)];
}

void QTextBlock::Advance()
{
    const auto count = static_cast<std::int32_t>(m_Segments.size());
    if (m_Cursor >= count)
        return;
    m_Current = m_Cursor;
    // On the last segment the next index stays on it, so GetNextSegment never points past the end.
    m_Next = m_Cursor + 1 < count ? m_Cursor + 1 : m_Cursor;
    // The cursor stops on the final mark. With three segments ending in it, successive calls set
    // current to 0, 1, 2, 2, and so on.
    if (m_Segments[static_cast<std::size_t>(m_Current)].Kind != kSegmentFinalMark)
        ++m_Cursor;
}

template <class Step>
void QTextBlock::FromHistory(Step step)
{
    // The block is cleared first, so it stays empty when no history exists.
    Reset();
    QTextHistory* history = QTextHistory::Get();
    if (!history)
        return;
    // The step moves the history's position before that page is fetched into the segments and the
    // style.
    step(*history);
    history->Fetch(m_Segments, m_Style);
}

void QTextBlock::HistoryBack()
{
    FromHistory([](QTextHistory& h) { h.Back(); });
}

void QTextBlock::HistoryNext()
{
    FromHistory([](QTextHistory& h) { h.Forward(); });
}

void QTextBlock::HistoryLeave()
{
    FromHistory([](QTextHistory& h) { h.LeaveBrowsing(); });
}

void BuildTextSegments(QTextBlock& block, const std::vector<LetterInfo>& letters,
                       const std::vector<QLineRecord>& lines, const QLetterStyle& pageLetterStyle)
{
    std::vector<QTextSegment>& segments = block.Segments();
    // Reserves one segment per letter and per line, plus the text end and the final mark.
    segments.reserve(segments.size() + letters.size() + lines.size() + 2);
    QTextSegment work;
    work.Style = pageLetterStyle;
    const std::int32_t quality = GetProjectTextQuality();
    // A segment of the working one's line and style, with no text of its own.
    auto made = [&](std::int32_t kind, bool lineStart) -> QTextSegment& {
        segments.push_back(work);
        QTextSegment& s = segments.back();
        s.Kind = kind;
        s.LineStart = lineStart;
        s.Style.Text.clear();
        s.Style.Ruby.clear();
        return s;
    };
    const std::size_t n = letters.size();
    std::size_t i = 0;
    std::size_t line = 0;
    // Record line+1 gives where the current line ends, so the loop stops once the last record is
    // reached.
    while (i < n && line + 1 < lines.size()) {
        if (static_cast<std::int64_t>(i) == lines[line].First) {
            work.LineHeight = lines[line].Height;
            work.LineSpacing = lines[line].Spacing;
        }
        // A line end is made before the letter that starts the next line, and i is not advanced,
        // so that letter is handled on the next pass with the new line's height. With records at
        // 0, 5 and 8 and eight letters, the output is letters 0–4, a line end, then letters 5–7.
        if (static_cast<std::int64_t>(i) >= lines[line + 1].First) {
            made(kSegmentLineEnd, letters[i].LineStart);
            ++line;
            continue;
        }
        const LetterInfo& letter = letters[i++];
        if (letter.IsTag()) {
            // Tags below kTagMessageEndAmp make no segment: letter style tags change the working
            // style for the letters after them, and the other tags are skipped.
            if (letter.TagCode < kTagMessageEndAmp) {
                if (IsLetterStyleTag(letter.TagCode))
                    work.Style.ApplyTag(letter);
                continue;
            }
            QTextSegment& s = made(kSegmentTag, letter.LineStart);
            s.Tag = {letter.TagCode, letter.Value1, letter.Value2, letter.StrValue};
            s.Choice = letter.TagCode == kTagChoiceQuestion;
            s.Style.X = letter.X;
            s.Style.Y = letter.YOffset;
            continue;
        }
        QTextSegment& s = made(kSegmentLetter, letter.LineStart);
        s.Style.Text.assign(letter.Text());
        s.Style.Ruby = letter.Ruby;
        s.Style.X = letter.X;
        s.Style.Y = letter.YOffset;
        s.Style.Quality = quality;
        s.Width = letter.Width;
        s.Height = letter.Height;
    }
    // A text end is added only when the last segment is not already one.
    if (segments.empty() || segments.back().Kind != kSegmentTextEnd)
        made(kSegmentTextEnd, false);
    // Every page closes with the final mark, where Advance stops.
    made(kSegmentFinalMark, false);
}
