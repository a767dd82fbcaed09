/*
 * Keeps a bounded deque of lines, each held both as code page 932 and as display text with a
 * cached pixel width, and paints them as one full-window ImGui list. AddLine may run on any thread
 * and asks for a paint. Paint runs from the window's paint handler on the ImGui context, which is
 * made and destroyed on the primary thread.
 */
#include "platform/imgui/ListView.h"

#include "platform/imgui/ImGuiWindowContext.h"
#include "platform/text/HostNameText.h"
#include "platform/window/WindowSystem.h"

#include <imgui.h>

#include <algorithm>

CListView::CListView(IPlatformWindow* window, std::size_t maxLines) : m_Window(window), m_MaxLines(maxLines)
{
    RunOnPrimaryThread([this] { m_ImGui = std::make_unique<CImGuiWindowContext>(m_Window); });
    m_Window->SetPaintHandler([this] { Paint(); });
}

CListView::~CListView()
{
    // The handler is removed before the context is released, so no paint uses a context being
    // reset.
    m_Window->SetPaintHandler({});
    RunOnPrimaryThread([this] { m_ImGui.reset(); });
}

void CListView::AddLine(std::string_view cp932)
{
    // Converted before the lock is taken, so conversion never holds up a paint.
    CLine line{std::string(cp932), EngineTextForDisplay(cp932)};
    {
        std::lock_guard guard(m_Lock);
        m_Lines.push_back(std::move(line));
        // Worked: with maxLines 3 and lines A, B, C, adding D drops A.
        while (m_Lines.size() > m_MaxLines)
            m_Lines.pop_front();
        m_ScrollToEnd = true;
    }
    m_Window->RequestPaint();
}

std::vector<std::string> CListView::GetLines() const
{
    std::lock_guard guard(m_Lock);
    std::vector<std::string> lines;
    lines.reserve(m_Lines.size());
    for (const CLine& line : m_Lines)
        lines.push_back(line.cp932);
    return lines;
}

std::size_t CListView::GetCount() const
{
    std::lock_guard guard(m_Lock);
    return m_Lines.size();
}

void CListView::Paint()
{
    if (!m_ImGui || !m_ImGui->IsReady())
        return;
    m_ImGui->Frame([this] {
        // Held for the whole frame, because the clipper indexes m_Lines and MeasureWidest writes
        // widths.
        std::lock_guard guard(m_Lock);
        const ImGuiViewport* viewport = ImGui::GetMainViewport();
        ImGui::SetNextWindowPos(viewport->Pos);
        ImGui::SetNextWindowSize(viewport->Size);
        // The list is drawn only when asked, so a scrollbar decided from the previous frame's
        // content would never show for a line just added: the width is given and the scrollbar
        // chosen before the window begins.
        const float widest = MeasureWidest();
        const ImGuiStyle& style = ImGui::GetStyle();
        // Worked: an 800-pixel window with 8-pixel padding and a 14-pixel scrollbar leaves 770, so
        // only a wider line brings the horizontal bar.
        const float room = viewport->Size.x - 2.0f * style.WindowPadding.x - style.ScrollbarSize;
        ImGui::SetNextWindowContentSize(ImVec2(widest, 0.0f));
        ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysVerticalScrollbar;
        if (widest > room)
            flags |= ImGuiWindowFlags_AlwaysHorizontalScrollbar;
        ImGui::Begin("##list", nullptr, flags);
        ImGuiListClipper clipper;
        clipper.Begin(static_cast<int>(m_Lines.size()));
        while (clipper.Step())
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                // Unformatted: game text may hold "%" or "##".
                const std::string& text = m_Lines[static_cast<std::size_t>(i)].utf8;
                ImGui::TextUnformatted(text.data(), text.data() + text.size());
            }
        // Done after the rows are submitted. The flag is then cleared, so the user may scroll back
        // until the next line arrives.
        if (m_ScrollToEnd) {
            ImGui::SetScrollHereY(1.0f);
            m_ScrollToEnd = false;
        }
        ImGui::End();
    });
}

float CListView::MeasureWidest()
{
    const void* font = ImGui::GetFont();
    // A font other than the one last measured with makes every cached width stale; otherwise only
    // the lines with a negative width are measured.
    const bool fontChanged = font != m_MeasuredFont;
    m_MeasuredFont = font;
    float widest = 0.0f;
    for (CLine& line : m_Lines) {
        if (line.width < 0.0f || fontChanged)
            line.width = ImGui::CalcTextSize(line.utf8.data(), line.utf8.data() + line.utf8.size()).x;
        widest = std::max(widest, line.width);
    }
    return widest;
}
