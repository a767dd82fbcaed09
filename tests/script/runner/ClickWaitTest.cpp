// Click waits read the decide input of the per-frame input state, fed here by SDL key
// events on a headless window.
#include <gtest/gtest.h>

#include <memory>

#include "RunnerHarness.h"
#include "foundation/input/InputState.h"
#include "platform/input/InputInjection.h"
#include "platform/keys/KeyCodes.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/PlatformWindow.h"
#include "platform/window/WindowSystem.h"

namespace {

class ClickWaitTest : public ::testing::Test {
protected:
    ClickWaitTest()
    {
        EXPECT_TRUE(InitWindowSystem()) << GetWindowSystemError();
        CPlatformWindowDesc desc;
        desc.clientWidth = 640;
        desc.clientHeight = 480;
        m_Window = CreatePlatformWindow(desc);
        m_Input = std::make_unique<QInputState>(m_Window.get());
        h.m_Runner.SetLinks({&h.m_Layers, &h.m_Bgm, &h.m_Voice, &h.m_SoundEffects, m_Input.get()});
        Frame(false);
    }

    // One 20 ms frame: the pump, the input update, then the script.
    bool Frame(bool click)
    {
        // The decide key goes down in this frame and up before the next.
        if (m_Held)
            PushKeyEvent(m_Window.get(), kKeyReturn, false);
        if (click)
            PushKeyEvent(m_Window.get(), kKeyReturn, true);
        m_Held = click;
        QWindowMessage message;
        while (PeekWindowMessage(message))
            if (message.window == m_Window.get()) {
                m_Input->GetKeyboard().OnMessage(message.window, message.message, message.wParam, message.lParam);
                m_Input->GetMouse().OnMessage(message.window, message.message, message.wParam, message.lParam);
            }
        m_Input->Update();
        return h.m_Runner.Run();
    }

    CRunnerHarness h;
    std::unique_ptr<IPlatformWindow> m_Window;
    std::unique_ptr<QInputState> m_Input;
    bool m_Held = false;
};

TEST_F(ClickWaitTest, TimedClickWaitGivesOneForAClickAndZeroWhenTheTimeRunsOut)
{
    // "@CCT 1000" at 20 ms a frame: a click 300 ms in ends it with 1.
    h.m_Core.LastSelect = 7;
    h.Start({"@CCT 1000", "@CCT 1000", "@CED"});
    EXPECT_TRUE(Frame(false));
    for (int ms = 20; ms < 300; ms += 20)
        ASSERT_TRUE(Frame(false));
    EXPECT_EQ(h.m_Core.LastSelect, 7);
    EXPECT_TRUE(Frame(true));   // ends the first wait and starts the second
    EXPECT_EQ(h.m_Core.LastSelect, 1);

    // Without a click the second wait holds 49 frames and ends on the 50th.
    h.m_Core.LastSelect = 7;
    for (int frame = 1; frame < 50; ++frame)
        ASSERT_TRUE(Frame(false)) << frame;
    EXPECT_EQ(h.m_Core.LastSelect, 7);
    EXPECT_FALSE(Frame(false));
    EXPECT_EQ(h.m_Core.LastSelect, 0);
}

TEST_F(ClickWaitTest, ClickWaitWithoutTimeHoldsUntilTheClick)
{
    h.Start({"@CCW", "@SEP 1"});
    EXPECT_TRUE(Frame(false));
    for (int frame = 0; frame < 100; ++frame)
        ASSERT_TRUE(Frame(false));
    EXPECT_TRUE(h.m_Log.m_Calls.empty());
    EXPECT_FALSE(Frame(true));
    EXPECT_EQ(h.m_Log.m_Calls, std::vector<std::string>{"Se.Play(1)"});
}

} // namespace
