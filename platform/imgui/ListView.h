#pragma once
// A window-filling list of text lines drawn with ImGui (the debug window's list box). Lines may
// be added from any thread; drawing happens on the primary thread. The list keeps the newest
// lines up to its limit and follows the newest one; a line wider than the window scrolls sideways.
#include "platform/window/PlatformWindow.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class CImGuiWindowContext;

class CListView {
public:
    // Attaches to the window (its paint handler); maxLines bounds the memory.
    CListView(IPlatformWindow* window, std::size_t maxLines);
    ~CListView();
    CListView(const CListView&) = delete;
    CListView& operator=(const CListView&) = delete;

    // Adds one code page 932 line (any thread).
    void AddLine(std::string_view cp932);
    // The kept lines as given (code page 932), oldest first.
    std::vector<std::string> GetLines() const;
    std::size_t GetCount() const;

private:
    struct CLine {
        std::string cp932;
        std::string utf8;
        float width = -1.0f; // drawn width in pixels, measured once (negative: not yet)
    };
    void Paint();
    // The widest line in pixels, measuring the lines not measured yet (m_Lock held, in a frame).
    float MeasureWidest();

    IPlatformWindow* m_Window;
    std::size_t m_MaxLines;
    mutable std::mutex m_Lock;
    std::deque<CLine> m_Lines;
    bool m_ScrollToEnd = false;
    const void* m_MeasuredFont = nullptr; // the font the widths were measured with
    std::unique_ptr<CImGuiWindowContext> m_ImGui; // primary thread
};
