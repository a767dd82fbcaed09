#pragma once
// Test double of the game-system object: installs itself for its lifetime (restoring the
// previous one after) and records every operation as a line in m_Calls, e.g. "SetCaption Title",
// "RequestQuickSave", "HideCursor".
#include "foundation/services/SystemCore.h"

#include <string>
#include <vector>

class CFakeSystemCore : public QSystemCore {
public:
    CFakeSystemCore();
    ~CFakeSystemCore() override;
    CFakeSystemCore(const CFakeSystemCore&) = delete;
    CFakeSystemCore& operator=(const CFakeSystemCore&) = delete;

    void ShowCursor() override;
    void HideCursor() override;
    void SetCaption(const std::string& text) override;
    void SetCursorFile(const std::string& name) override;
    void RequestLoadPage() override;
    void RequestSavePage() override;
    void RequestQuickLoad() override;
    void RequestQuickSave() override;
    void RequestHideLayers() override;
    void ToggleScreenMode() override;
    void OpenHelp() override;
    void OpenHomePage() override;
    const std::vector<std::string>& GetVoiceGroups() const override { return m_VoiceGroups; }

    std::vector<std::string> m_Calls;
    bool m_CursorVisible = true;
    int m_MenuRequest = kMenuRequestNone; // the last pending code
    bool m_QuickSaveExists = false;       // whether slot 0 exists, for RequestQuickLoad
    std::vector<std::string> m_VoiceGroups;

private:
    QSystemCore* m_Previous;
};
