#pragma once
// The pages the text window showed, newest last, for the player to read again. One history
// for the game, belonging to one text area at a time; never saved. It installs itself while
// it lives.
#include <cstdint>
#include <deque>
#include <vector>

#include "text/layout/QParagraphStyle.h"
#include "text/layout/QTextSegment.h"

struct QTextHistoryEntry {
    std::vector<QTextSegment> Segments;
    QParagraphStyle Style;
};

class QTextHistory {
public:
    static constexpr std::size_t kMaxEntries = 100;

    QTextHistory();
    ~QTextHistory();
    QTextHistory(const QTextHistory&) = delete;
    QTextHistory& operator=(const QTextHistory&) = delete;

    // The installed history; null when none lives.
    static QTextHistory* Get();

    // One blank entry (a final mark, the default style); not browsing; no owner area.
    void Clear();
    // Another area than the remembered one clears the history and becomes its owner.
    void SetOwnerArea(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    // A copy of the page as the newest entry; the oldest goes beyond 100 entries.
    void Push(const std::vector<QTextSegment>& segments, const QParagraphStyle& style);
    void Back();
    void Forward();
    void LeaveBrowsing();
    // The browsed entry, or the newest one, copied out.
    void Fetch(std::vector<QTextSegment>& segments, QParagraphStyle& style) const;

    bool IsBrowsing() const { return m_Browsing; }
    std::int32_t GetCount() const { return m_Count; }
    std::int32_t GetCursor() const { return m_Cursor; }
    std::size_t EntryCount() const { return m_Entries.size(); }

private:
    std::deque<QTextHistoryEntry> m_Entries;
    std::int32_t m_Count = 0;     // index of the newest entry
    std::int32_t m_Cursor = 0;    // index of the browsed entry
    bool m_Browsing = false;
    std::int32_t m_OwnerX = 0;
    std::int32_t m_OwnerY = 0;
    std::int32_t m_OwnerWidth = 0;
    std::int32_t m_OwnerHeight = 0;
    QTextHistory* m_Previous = nullptr;
};
