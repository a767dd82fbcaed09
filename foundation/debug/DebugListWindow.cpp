#include "foundation/debug/DebugListWindow.h"

#include "foundation/debug/DebugWindowPlacement.h"
#include "foundation/debug/ReportLineLimit.h"
#include "foundation/window/WorkArea.h"
#include "platform/imgui/ListView.h"
#include "platform/window/DisplayLoss.h"

#include <cstdarg>
#include <cstdio>

CDebugListWindow::CDebugListWindow()
{
    m_WaitMessage.store(true);
    // The window stays open for errors reported while the main application ends.
    KeepUntilShutdown();
}

CDebugListWindow::~CDebugListWindow()
{
    // The thread must be gone before the list it draws from.
    StopApp();
    m_List.reset();
}

int CDebugListWindow::SetWindowOptions(CWindowOption& option)
{
    option.m_Caption = "QLSシステム デバッグ・ウィンドウ";
    option.m_ClassName = "LISTBOX";
    option.m_Style = 0x10FF1100u;
    m_WaitMessage.store(true);
    // The game keeps the keyboard: Enter and Esc still reach it while the list shows.
    m_Window.SetShowWithoutFocus(true);

    bool hasMain = false;
    const CDebugWindowPlacement place = PlaceBesideMainWindow(hasMain);
    m_PlacedWithoutMain.store(!hasMain);
    option.m_Width = place.width;
    option.m_Height = place.height;
    option.m_X = place.centred ? kWindowCentred : place.x;
    option.m_Y = place.centred ? kWindowCentred : place.y;
    return 0;
}

CDebugWindowPlacement CDebugListWindow::PlaceBesideMainWindow(bool& hasMain) const
{
    CAppObject* main = GetMainApp();
    hasMain = main && main != this && main->GetWindow().GetHandle();
    QWindowRect mainRect;
    int clientWidth = 0, clientHeight = 0, workWidth = 0, workHeight = 0;
    if (hasMain) {
        CWindow& window = main->GetWindow();
        mainRect = window.GetHandle()->GetOuterRect();
        clientWidth = window.GetOption().m_Width;
        clientHeight = window.GetOption().m_Height;
        GetWorkAreaSize(workWidth, workHeight);
    }
    return PlaceDebugWindow(hasMain, clientWidth, clientHeight, mainRect, workHeight);
}

void CDebugListWindow::FollowMainWindow()
{
    if (!m_PlacedWithoutMain.load())
        return;
    bool hasMain = false;
    const CDebugWindowPlacement place = PlaceBesideMainWindow(hasMain);
    if (!hasMain)
        return;
    m_PlacedWithoutMain.store(false);
    m_Window.Place(place.centred ? kWindowCentred : place.x, place.centred ? kWindowCentred : place.y, place.width,
                   place.height);
}

int CDebugListWindow::OnCreate()
{
    m_List = std::make_unique<CListView>(m_Window.GetHandle(), kMaxLines);
    return 0;
}

void CDebugListWindow::Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, '\0');
    if (length > 0)
        std::vsnprintf(line.data(), line.size(), format, args);
    va_end(args);
    line.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    LimitReportLine(line); // at most 511 bytes, never half a double-byte character
    Out(line);
}

void CDebugListWindow::Out(std::string_view text)
{
    if (!m_List)
        return;
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    m_List->AddLine(text);
}

bool CDebugListWindow::IsClosed() const { return !IsInMainThread(); }

void CDebugListWindow::Raise() { m_Window.Raise(); }

std::vector<std::string> CDebugListWindow::GetLines() const
{
    return m_List ? m_List->GetLines() : std::vector<std::string>{};
}

std::unique_ptr<IDebugLineSink> CreateDebugListWindow()
{
    // The debug window is always a second application: run as the first one it would take over
    // the calling thread. Before the game's application runs (tools, tests) reports are dropped.
    if (!CAppObject::GetMainApp())
        return nullptr;
    // Its thread would wait for the primary thread, which ends the play of a lost display.
    if (IsDisplayLost())
        return nullptr;
    auto window = std::make_unique<CDebugListWindow>();
    if (window->Run() != 0)
        return nullptr;
    return window;
}
