/*
 * Checks that keys pushed into a window come back through its message queue as key-down then
 * key-up messages carrying the engine's key codes, that the keyboard device keeps a per-key array
 * which ignores codes it has no slot for and refuses reads while unfocused, and that a mouse warp
 * is seen at once. Each test starts from acquired input devices, a started window system and one
 * window with a top band of 20, whose pending messages are drained first.
 */
#include "platform/input/InputDevices.h"
#include "platform/input/InputInjection.h"
#include "platform/keys/KeyCodes.h"
#include "platform/input/KeyboardDevice.h"
#include "platform/input/MouseDevice.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/PlatformWindow.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

class InputDevicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AcquireInputDevices());
        ASSERT_TRUE(InitWindowSystem()) << GetWindowSystemError();
        CPlatformWindowDesc desc;
        // A band of 20 window pixels at the top; the warp test expects picture pixels below it.
        desc.topBand = 20;
        m_Window = CreatePlatformWindow(desc);
        ASSERT_NE(m_Window, nullptr);
        // Messages queued by the window's creation are dropped so each test counts only what it
        // pushed.
        Drain();
    }
    void TearDown() override { ReleaseInputDevices(); }

    std::vector<QWindowMessage> Drain()
    {
        std::vector<QWindowMessage> got;
        QWindowMessage message;
        // The whole queue is emptied; messages for other windows are discarded, not put back.
        while (PeekWindowMessage(message))
            if (message.window == m_Window.get())
                got.push_back(message);
        return got;
    }

    std::unique_ptr<IPlatformWindow> m_Window;
};

TEST_F(InputDevicesTest, InjectedKeysArriveWithTheEngineCodes)
{
    const int codes[] = {kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyNumpad8, kKeyNumpadEnter,
                         kKeyReturn, kKeyEscape, kKeyLShift, kKeyRShift, kKeyF12, kKeyDecimal};
    for (int code : codes) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(PushKeyEvent(m_Window.get(), code, true));
        ASSERT_TRUE(PushKeyEvent(m_Window.get(), code, false));
        auto got = Drain();
        // One press and one release must give exactly two messages, so nothing else for this
        // window may be queued between them.
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].message, kMessageKeyDown);
        // The code goes through unchanged: kKeyUp pushed reads back as kKeyUp in wParam.
        EXPECT_EQ(got[0].wParam, static_cast<std::uintptr_t>(code));
        EXPECT_EQ(got[1].message, kMessageKeyUp);
    }
    EXPECT_FALSE(PushKeyEvent(nullptr, kKeyUp, true));
}

TEST_F(InputDevicesTest, KeyboardArrayFollowsKeysAndFocus)
{
    CKeyboardDevice& keyboard = GetKeyboardDevice();
    std::array<std::uint8_t, kKeyCodeCount> keys{};
    keyboard.OnKey(kKeyUp, true);
    keyboard.OnKey(0, true);   // no code: ignored
    keyboard.OnKey(256, true); // out of range: ignored
    ASSERT_TRUE(keyboard.Read(keys));
    // A held key reads 0x80 in its slot, a released one 0.
    EXPECT_EQ(keys[kKeyUp], 0x80);
    EXPECT_EQ(keys[0], 0);

    keyboard.OnFocusLost();
    EXPECT_FALSE(keyboard.HasFocus());
    // The array is filled with 0x55 so a refused read can be seen to leave it as it was.
    keys.fill(0x55);
    EXPECT_FALSE(keyboard.Read(keys));
    EXPECT_EQ(keys[kKeyUp], 0x55); // untouched

    // Nothing is held on SDL's side here, so the seed is empty.
    keyboard.OnFocusGained();
    ASSERT_TRUE(keyboard.Read(keys));
    EXPECT_EQ(keys[kKeyUp], 0);
}

TEST_F(InputDevicesTest, WarpIsSeenAtOnceAndLandsBelowTheBand)
{
    CMouseDevice& mouse = GetMouseDevice();
    // The new position is read back before any message is drained.
    mouse.Warp(m_Window.get(), 100, 50);
    int x = 0, y = 0;
    mouse.GetPos(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    // Whatever SDL reports of the move is in picture pixels again.
    for (const QWindowMessage& m : Drain())
        if (m.message == kMessageMouseMove) {
            EXPECT_EQ(PointParamX(m.lParam), 100);
            EXPECT_EQ(PointParamY(m.lParam), 50);
        }
    // With no window the warp still sets the position GetPos returns.
    mouse.Warp(nullptr, 7, 8);
    mouse.GetPos(x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
}

} // namespace
