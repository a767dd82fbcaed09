#pragma once
// A main application whose frame loop is the test's body: it has the main window, so window
// messages posted to it reach the hooks when the body pumps them.
#include <functional>
#include <utility>

#include "foundation/app/AppObject.h"

class CBodyApp : public CAppObject {
public:
    explicit CBodyApp(std::function<void(CBodyApp&)> body) : m_Body(std::move(body)) {}
    ~CBodyApp() override { StopApp(); }
    void MainThread() override { m_Body(*this); }

private:
    std::function<void(CBodyApp&)> m_Body;
};
