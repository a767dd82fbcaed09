// The main window's messages while a modal dialog's loop runs: focus changes, the players' end
// notices and the idle handlers go on; input, close, quit, size changes and menu commands wait
// and come back in their order once the dialog has ended.
#include "foundation/app/IdleHandler.h"
#include "foundation/app/ModalMessagePump.h"
#include "foundation/window/Window.h"
#include "platform/window/MessageQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CRecordingHook : public IWindowHook {
public:
    std::int32_t OnMessage(WindowHandle, std::uint32_t message, std::uintptr_t, std::intptr_t) override
    {
        seen.push_back(message);
        return 0;
    }
    std::vector<std::uint32_t> seen;
};

class CCountingIdle : public CIdleHandler {
public:
    void OnIdle() override { ++turns; }
    int turns = 0;
};

constexpr std::uint32_t kPlayEnded = kMessageUser + 0x3B9;

TEST(ModalMessagePumpTest, DispatchesTheWindowsOwnMessagesAndHoldsInputAndRequests)
{
    CWindowOption option;
    option.m_Width = 64;
    option.m_Height = 48;
    CWindow window;
    ASSERT_EQ(window.Create(option, nullptr), 0);
    CRecordingHook hook;
    window.GetHookList().Add(&hook);
    QWindowMessage message;
    while (PeekWindowMessage(message)) {
    }
    hook.seen.clear();

    const WindowHandle handle = window.GetHandle();
    const std::vector<std::uint32_t> posted = {kMessageKeyUp,     kMessageSetFocus, kMessageClose,
                                               kPlayEnded,        kMessageCommand,  kMessageActivateApp,
                                               kMessageLButtonUp, kMessageSize,     kMessageQuitRequest,
                                               kMessageWindowGone};
    CCountingIdle idle;
    idle.Start();
    {
        CModalMessagePump pump;
        for (std::uint32_t m : posted)
            PostWindowMessage(handle, m, 0, 0);
        PostQuitMessage(3);
        pump.Turn();
        EXPECT_EQ(hook.seen, (std::vector<std::uint32_t>{kMessageSetFocus, kPlayEnded, kMessageActivateApp}));
        EXPECT_EQ(idle.turns, 1);
        EXPECT_FALSE(PeekWindowMessage(message));
    }
    idle.Stop();
    // Back in their order, for the game's own pump.
    std::vector<std::uint32_t> after;
    while (PeekWindowMessage(message))
        after.push_back(message.message);
    EXPECT_EQ(after, (std::vector<std::uint32_t>{kMessageKeyUp, kMessageClose, kMessageCommand, kMessageLButtonUp,
                                                 kMessageSize, kMessageQuitRequest, kMessageWindowGone,
                                                 kMessageQuit}));
    window.GetHookList().Remove(&hook);
}

} // namespace
