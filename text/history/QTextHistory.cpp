/*
 * Keeps the shown pages in a deque whose first entry starts as a blank page, so the newest index
 * m_Count stays one less than the entry count. Back enters browsing at the page before the newest,
 * and Forward leaves browsing on reaching the newest. Fetch returns the browsed page while
 * browsing, else the newest.
 */
#include "text/history/QTextHistory.h"

#include <algorithm>

namespace {

QTextHistory* g_TextHistory = nullptr;

} // namespace

QTextHistory::QTextHistory() : m_Previous(g_TextHistory)
{
    g_TextHistory = this;
    Clear();
}

QTextHistory::~QTextHistory()
{
    if (g_TextHistory == this)
        g_TextHistory = m_Previous;
}

QTextHistory* QTextHistory::Get()
{
    return g_TextHistory;
}

void QTextHistory::Clear()
{
    m_Entries.clear();
    QTextHistoryEntry blank;
    QTextSegment mark;
    mark.Kind = kSegmentFinalMark;
    blank.Segments.push_back(mark);
    m_Entries.push_back(std::move(blank));
    m_Count = 0;
    m_Cursor = 0;
    m_Browsing = false;
    m_OwnerX = m_OwnerY = m_OwnerWidth = m_OwnerHeight = 0;
}

void QTextHistory::SetOwnerArea(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height)
{
    // Reporting the same area again keeps the history.
    if (x == m_OwnerX && y == m_OwnerY && width == m_OwnerWidth && height == m_OwnerHeight)
        return;
    Clear();
    m_OwnerX = x;
    m_OwnerY = y;
    m_OwnerWidth = width;
    m_OwnerHeight = height;
}

void QTextHistory::Push(const std::vector<QTextSegment>& segments, const QParagraphStyle& style)
{
    m_Entries.push_back({segments, style});
    ++m_Count;
    // Past the cap of 100, the oldest page drops and every index shifts down by one.
    if (m_Entries.size() > kMaxEntries && m_Count > 0) {
        m_Entries.pop_front();
        --m_Count;
        // A browsed page keeps its place among the pages that stay.
        if (m_Cursor > 0)
            --m_Cursor;
    }
}

void QTextHistory::Back()
{
    if (m_Browsing) {
        if (m_Cursor > 0)
            --m_Cursor;
    } else if (m_Count >= 1) {
        // Browsing starts at the page before the newest; with only the blank entry (count 0), it
        // does not start.
        m_Cursor = m_Count - 1;
        m_Browsing = true;
    }
}

void QTextHistory::Forward()
{
    if (!m_Browsing)
        return;
    ++m_Cursor;
    if (m_Cursor >= m_Count) {
        m_Cursor = m_Count;
        m_Browsing = false;
    }
}

void QTextHistory::LeaveBrowsing()
{
    if (!m_Browsing)
        return;
    m_Browsing = false;
    m_Cursor = m_Count;
}

void QTextHistory::Fetch(std::vector<QTextSegment>& segments, QParagraphStyle& style) const
{
    const std::int32_t index = m_Browsing ? m_Cursor : m_Count;
    // The index is clamped into the deque, which Clear never leaves empty.
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(index, 0)), m_Entries.size() - 1);
    const QTextHistoryEntry& entry = m_Entries[at];
    segments = entry.Segments;
    style = entry.Style;
}
