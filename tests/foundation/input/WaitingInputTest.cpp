// The input state's look at the input waiting in the window's queue (a frame that waits long, as a
// movie's open does): the host's events become messages but no pump hands them over, so the look
// itself must take every one of them, in their order.
#include "foundation/app/AppObject.h"
#include "foundation/app/WinMain.h"
#include "foundation/input/InputState.h"
#include "platform/input/InputInjection.h"
#include "platform/keys/KeyCodes.h"
#include "platform/window/MessageQueue.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A running application whose main thread runs body(app, input, window), then closes the window.
class CWaitingInputApp : public CAppObject {
public:
    using Body = std::function<void(CWaitingInputApp&, QInputState&, WindowHandle)>;
    explicit CWaitingInputApp(Body body) : m_Body(std::move(body)) {}
    ~CWaitingInputApp() override { StopApp(); }
    void MainThread() override
    {
        WindowHandle window = GetMainWindowHandle();
        ASSERT_NE(window, nullptr);
        {
            QInputState input;
            m_Body(*this, input, window);
        }
        PostWindowMessage(window, kMessageClose, 0, 0);
        for (int turn = 0; turn < 1000 && PumpMessage(); ++turn) {
        }
    }

private:
    Body m_Body;
};

// The app's pump turn, then the input's frame.
void TakeFrame(CWaitingInputApp& app, QInputState& input)
{
    app.PumpMessage();
    input.Update();
}

TEST(WaitingInput, OneLookSeesACancelBehindAHundredMouseMoves)
{
    // Each move waits as a message of its own: only a look that takes them all reaches the key.
    bool cancelSeen = false;
    CWaitingInputApp app([&](CWaitingInputApp& self, QInputState& input, WindowHandle window) {
        TakeFrame(self, input);
        for (int i = 0; i < 100; ++i)
            PushMouseMotion(window, 10 + i, 10 + window->GetTopBand(), false, false);
        PushKeyEvent(window, kKeySpace, true);
        PumpWindowEvents();
        input.UpdateFromWaitingInput();
        cancelSeen = input.IsCancelPushed();
        PushKeyEvent(window, kKeySpace, false);
        TakeFrame(self, input);
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(cancelSeen);
}

TEST(WaitingInput, AWaitingFocusLossIsTakenBeforeTheGainThatFollowsIt)
{
    // Taken out of order, the loss would come last and the keyboard would drop the later key.
    bool cancelSeen = false;
    CWaitingInputApp app([&](CWaitingInputApp& self, QInputState& input, WindowHandle window) {
        TakeFrame(self, input);
        PushFocusEvent(window, false);
        PushFocusEvent(window, true);
        PumpWindowEvents();
        input.UpdateFromWaitingInput();
        TakeFrame(self, input);
        PushKeyEvent(window, kKeySpace, true);
        TakeFrame(self, input);
        cancelSeen = input.IsCancelPushed();
        PushKeyEvent(window, kKeySpace, false);
        TakeFrame(self, input);
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(cancelSeen);
}

} // namespace
