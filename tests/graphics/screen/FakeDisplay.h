#pragma once
// A display the tests steer: which calls it refuses, the depth it reports, and whether the
// window is active with the cursor at a given row.
#include "graphics/screen/DirectDrawBase.h"

#include <memory>

struct FakeDisplayState {
    bool refuseCooperation = false;
    bool refuseMode = false;
    int depth = 32;
    bool active = false;
    int cursorY = 100;
    int modeCalls = 0;
    int restoreCalls = 0;
};

class FakeDisplay final : public IDisplayDevice {
public:
    explicit FakeDisplay(FakeDisplayState& state) : m_State(state) {}
    bool SetCooperativeLevel(IPlatformWindow*, bool) override { return !m_State.refuseCooperation; }
    bool SetDisplayMode(int, int, int) override
    {
        ++m_State.modeCalls;
        return !m_State.refuseMode;
    }
    bool RestoreDisplayMode() override
    {
        ++m_State.restoreCalls;
        return true;
    }
    int GetScreenDepth() override { return m_State.depth; }
    bool GetActivePointer(IPlatformWindow*, int& y) override
    {
        y = m_State.cursorY;
        return m_State.active;
    }

private:
    FakeDisplayState& m_State;
};

// Installs a fake display for the screen objects made while it lives.
class ScopedFakeDisplay {
public:
    ScopedFakeDisplay()
    {
        CDirectDrawBase::SetDeviceFactory([this] { return std::make_unique<FakeDisplay>(m_State); });
    }
    ~ScopedFakeDisplay() { CDirectDrawBase::SetDeviceFactory({}); }
    FakeDisplayState& State() { return m_State; }

private:
    FakeDisplayState m_State;
};
