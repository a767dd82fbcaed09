// The live mouse and its per-frame snapshot, driven by injected SDL mouse events.
#include "foundation/input/MouseInputEx.h"
#include "platform/input/InputInjection.h"
#include "platform/input/MouseDevice.h"

#include <gtest/gtest.h>

namespace {

class MouseTest : public ::testing::Test {
protected:
    void TearDown() override { DrainInputEvents(); }
    CMouseInputEx m_Mouse;
};

TEST_F(MouseTest, PushesAreSeenByGetPushedAtOnceButByIsLeftPushedOnlyAfterTheFirstPoll)
{
    PushMouseButton(10, 10, true, true);
    m_Mouse.Poll();
    EXPECT_TRUE(m_Mouse.IsStarting());
    bool left = false, right = false;
    EXPECT_TRUE(m_Mouse.GetPushed(left, right));
    EXPECT_TRUE(left);
    EXPECT_FALSE(right);
    EXPECT_FALSE(m_Mouse.IsLeftPushed());
    // Asking again in the same frame gives the same answer.
    EXPECT_TRUE(m_Mouse.GetPushed(left, right));

    PushMouseButton(10, 10, true, false);
    PushMouseButton(10, 10, false, true);
    m_Mouse.Poll();
    EXPECT_FALSE(m_Mouse.IsStarting());
    EXPECT_TRUE(m_Mouse.IsLeftReleased());
    EXPECT_TRUE(m_Mouse.IsRightPushed());
    EXPECT_FALSE(m_Mouse.IsLeftPushed());
    EXPECT_TRUE(m_Mouse.GetReleased(left, right));
    EXPECT_FALSE(right);

    m_Mouse.Poll();
    EXPECT_FALSE(m_Mouse.IsRightPushed());
    EXPECT_TRUE(m_Mouse.IsRightDown());
    int x = 0, y = 0, buttons = 0;
    m_Mouse.GetState(x, y, buttons);
    EXPECT_EQ(buttons, CMouseInput::kButtonRight);
}

TEST_F(MouseTest, LeavingThePictureClearsTheButtonsUnlessKept)
{
    PushMouseMotion(20, 20, true, false);
    m_Mouse.Poll();
    ASSERT_TRUE(m_Mouse.IsLeftDown());

    PushMouseMotion(-5, 20, true, false);
    m_Mouse.Poll();
    int x = 0, y = 0;
    m_Mouse.GetPos(x, y);
    EXPECT_EQ(x, -5);
    EXPECT_FALSE(m_Mouse.IsLeftDown());

    m_Mouse.SetKeepButtons(1);
    PushMouseMotion(-6, 20, true, false);
    m_Mouse.Poll();
    EXPECT_TRUE(m_Mouse.IsLeftDown());
    m_Mouse.SetKeepButtons(0);

    // A window-leave event counts as outside too.
    PushMouseMotion(30, 30, true, false);
    PushMouseLeaveEvent();
    m_Mouse.Poll();
    EXPECT_FALSE(m_Mouse.IsLeftDown());
}

TEST_F(MouseTest, WheelForwardGivesMinusOneForOneFrame)
{
    PushMouseWheel(1);
    m_Mouse.Poll();
    EXPECT_EQ(m_Mouse.TakeWheel(), -1);
    EXPECT_EQ(m_Mouse.TakeWheel(), -1); // the snapshot keeps it for the frame
    m_Mouse.Poll();
    EXPECT_EQ(m_Mouse.GetWheel(), 0);
    PushMouseWheel(-1);
    m_Mouse.Poll();
    EXPECT_EQ(m_Mouse.GetWheel(), 1);
}

TEST_F(MouseTest, SetPosIsReadBackByTheSnapshotAndTheNextPoll)
{
    m_Mouse.SetPos(123, 45);
    int x = 0, y = 0;
    m_Mouse.GetPos(x, y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45);
    m_Mouse.Poll();
    m_Mouse.GetPos(x, y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 45);
}

TEST_F(MouseTest, ResetSnapshotForgetsFlagsAndEdges)
{
    PushMouseButton(1, 1, true, true);
    PushMouseWheel(1);
    m_Mouse.Poll();
    m_Mouse.Poll();
    m_Mouse.ResetSnapshot();
    EXPECT_FALSE(m_Mouse.IsLeftDown());
    EXPECT_EQ(m_Mouse.GetWheel(), 0);
    m_Mouse.Poll();
    EXPECT_TRUE(m_Mouse.IsLeftPushed()); // still held: a push again after the reset
}

} // namespace
