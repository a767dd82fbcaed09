// The input state inside a running application: its keyboard and mouse hook the application's
// window, and injected SDL events reach them through the application's own message pump.
#include "foundation/app/AppObject.h"
#include "foundation/app/WinMain.h"
#include "foundation/input/InputState.h"
#include "platform/input/InputInjection.h"
#include "platform/keys/KeyCodes.h"
#include "platform/window/MessageQueue.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// MainThread runs the body given at construction inside the running application, and the
// destructor stops the application.
class CInputApp : public CAppObject {
public:
    explicit CInputApp(std::function<void(CInputApp&)> body) : m_Body(std::move(body)) {}
    ~CInputApp() override { StopApp(); }
    void MainThread() override { m_Body(*this); }

private:
    std::function<void(CInputApp&)> m_Body;
};

// Shift+F12 must give code 12 in the first frame only. Then a left click and Escape arrive in one
// frame, and a close message ends the loop.
TEST(InputInApp, HookedDevicesSeeInjectedEventsThroughThePump)
{
    std::vector<int> systemCodes;
    bool decide = false, escape = false;
    int mouseX = -1, mouseY = -1;
    CInputApp app([&](CInputApp& self) {
        WindowHandle window = GetMainWindowHandle();
        ASSERT_NE(window, nullptr);
        QInputState input;
        auto frame = [&] {
            self.PumpMessage();
            input.Update();
        };
        PushKeyEvent(window, kKeyLShift, true);
        PushKeyEvent(window, kKeyF12, true);
        for (int i = 0; i < 2; ++i) {
            frame();
            systemCodes.push_back(input.GetSystemKeyCode());
        }
        PushKeyEvent(window, kKeyLShift, false);
        PushKeyEvent(window, kKeyF12, false);
        // Y is offset by the window's top band, and the input reports 40, so it sees coordinates
        // below the band.
        PushMouseButton(window, 30, 40 + window->GetTopBand(), true, true);
        PushKeyEvent(window, kKeyEscape, true);
        frame();
        decide = input.IsDecidePushed();
        escape = input.IsEscapeDown();
        input.GetMousePos(mouseX, mouseY);
        PostWindowMessage(window, kMessageClose, 0, 0);
        // Pumping until PumpMessage returns false lets the close message end the body, so Run can
        // return its result.
        while (self.PumpMessage()) {
        }
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(systemCodes, (std::vector<int>{12, 0}));
    EXPECT_TRUE(decide);
    EXPECT_TRUE(escape);
    EXPECT_EQ(mouseX, 30);
    EXPECT_EQ(mouseY, 40);
}

} // namespace
