#pragma once
// One page of message text ready to be played: the page's default letter and paragraph
// styles, its segments and a cursor that the window advances segment by segment. Text
// windows feed their pages into the text history and can bring history pages back.
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/layout/LineLayout.h"
#include "text/layout/QParagraphStyle.h"
#include "text/layout/QTextSegment.h"
#include "text/style/QLetterStyle.h"

class QTextBlock {
public:
    QTextBlock();

    // Keeps the width for line breaking; a history owner makes the area the history's.
    void SetArea(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, bool historyOwner);
    // The page styles reset, then given the tags of text.
    void SetDefaultFormat(std::string_view text);
    // Lays out one page and appends its segments (call Reset first for a new page); with
    // toHistory the page is pushed to the text history.
    void SetText(std::string_view text, bool alreadyRead, bool toHistory);
    void Reset();
    bool IsEmpty() const { return m_Segments.empty(); }
    // Moves to the next segment; the final mark is returned again on every later advance.
    void Advance();
    const QTextSegment& GetSegment() const { return SegmentAt(m_Current); }
    const QTextSegment& GetNextSegment() const { return SegmentAt(m_Next); }
    const QParagraphStyle& GetParagraphStyle() const { return m_Style; }

    // The history's previous page, next page, or the newest page into the block.
    void HistoryBack();
    void HistoryNext();
    void HistoryLeave();

    const std::vector<QTextSegment>& GetSegments() const { return m_Segments; }
    std::vector<QTextSegment>& Segments() { return m_Segments; }
    std::int32_t GetCursor() const { return m_Cursor; }
    std::int32_t GetWidth() const { return m_Width; }
    QLetterStyle& PageLetterStyle() { return m_PageLetterStyle; }
    QParagraphStyle& PageParagraphStyle() { return m_PageParagraphStyle; }

private:
    const QTextSegment& SegmentAt(std::int32_t index) const;
    template <class Step>
    void FromHistory(Step step);

    std::int32_t m_Cursor = 0;
    std::int32_t m_Current = -1;   // index into the segments; -1 the empty segment
    std::int32_t m_Next = -1;
    QTextSegment m_Empty;
    QParagraphStyle m_Style;       // the working paragraph style
    std::vector<QTextSegment> m_Segments;
    std::int32_t m_Width = 0;
    QLetterStyle m_PageLetterStyle;
    QParagraphStyle m_PageParagraphStyle;
};

// The page's segments from its laid-out letters and lines, appended to the block's.
void BuildTextSegments(QTextBlock& block, const std::vector<LetterInfo>& letters,
                       const std::vector<QLineRecord>& lines, const QLetterStyle& pageLetterStyle);
