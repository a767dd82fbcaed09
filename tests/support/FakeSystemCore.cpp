/*
 * Implements the recording game-system double. The constructor installs the object through
 * SetSystemCore and keeps the one it replaces, and the destructor puts that one back, so several
 * of these must end in the reverse order of their making. Every operation appends its name to
 * m_Calls, with the text for the caption and the cursor file, and each page request overwrites
 * m_MenuRequest.
 */
#include "support/FakeSystemCore.h"

CFakeSystemCore::CFakeSystemCore() : m_Previous(SetSystemCore(this)) {}

CFakeSystemCore::~CFakeSystemCore() { SetSystemCore(m_Previous); }

void CFakeSystemCore::ShowCursor()
{
    m_CursorVisible = true;
    m_Calls.emplace_back("ShowCursor");
}

void CFakeSystemCore::HideCursor()
{
    m_CursorVisible = false;
    m_Calls.emplace_back("HideCursor");
}

void CFakeSystemCore::SetCaption(const std::string& text)
{
    SystemCaption = text;
    m_Calls.push_back("SetCaption " + text);
}

void CFakeSystemCore::SetCursorFile(const std::string& name)
{
    CursorFileName = name;
    m_Calls.push_back("SetCursorFile " + name);
}

void CFakeSystemCore::RequestLoadPage()
{
    m_MenuRequest = kMenuRequestLoadPage;
    m_Calls.emplace_back("RequestLoadPage");
}

void CFakeSystemCore::RequestSavePage()
{
    m_MenuRequest = kMenuRequestSavePage;
    m_Calls.emplace_back("RequestSavePage");
}

void CFakeSystemCore::RequestQuickLoad()
{
    // Without a quick save, the call is still logged but leaves any earlier pending request in
    // place.
    if (m_QuickSaveExists)
        m_MenuRequest = kMenuRequestQuickLoad;
    m_Calls.emplace_back("RequestQuickLoad");
}

void CFakeSystemCore::RequestQuickSave()
{
    m_MenuRequest = kMenuRequestQuickSave;
    m_Calls.emplace_back("RequestQuickSave");
}

void CFakeSystemCore::RequestHideLayers()
{
    m_MenuRequest = kMenuRequestHideLayers;
    m_Calls.emplace_back("RequestHideLayers");
}

void CFakeSystemCore::ToggleScreenMode() { m_Calls.emplace_back("ToggleScreenMode"); }

void CFakeSystemCore::OpenHelp() { m_Calls.emplace_back("OpenHelp"); }

void CFakeSystemCore::OpenHomePage() { m_Calls.emplace_back("OpenHomePage"); }
