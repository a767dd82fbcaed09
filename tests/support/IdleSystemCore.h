#pragma once
// A game-system object that does nothing: a base for stand-ins that answer one or two questions
// of their own (a fuzzing harness, a benchmark) and ignore the rest.
#include "foundation/services/SystemCore.h"

#include <string>

class CIdleSystemCore : public QSystemCore {
public:
    void ShowCursor() override {}
    void HideCursor() override {}
    void SetCaption(const std::string&) override {}
    void SetCursorFile(const std::string&) override {}
    void RequestLoadPage() override {}
    void RequestSavePage() override {}
    void RequestQuickLoad() override {}
    void RequestQuickSave() override {}
    void RequestHideLayers() override {}
    void ToggleScreenMode() override {}
    void OpenHelp() override {}
    void OpenHomePage() override {}
};
