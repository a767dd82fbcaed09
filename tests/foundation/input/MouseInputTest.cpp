// The live mouse and its per-frame snapshot, driven by injected SDL mouse events through a
// headless window (positions below its 20-pixel menu band).
#include "foundation/input/MouseInputEx.h"
#include "platform/input/InputInjection.h"

#include "TestWindow.h"

#include <gtest/gtest.h>

namespace {

// Injected positions are window pixels; the mouse reports client pixels, which are y minus this
// band.
constexpr int kMouseBand = CTestWindow::kBand;

class MouseTest : public ::testing::Test {
protected:
    // The default point (10, 30) in window pixels is client (10, 10), which the first test reads
    // back through GetState.
    void Button(bool isLeft, bool down, int x = 10, int y = 10 + kMouseBand)
    {
        ASSERT_TRUE(PushMouseButton(m_Window.Get(), x, y, isLeft, down));
        m_Window.Pump({&m_Mouse});
    }
    void Move(int x, int y, bool left, bool right)
    {
        ASSERT_TRUE(PushMouseMotion(m_Window.Get(), x, y, left, right));
        m_Window.Pump({&m_Mouse});
    }
    void Wheel(int y, bool flipped = false)
    {
        ASSERT_TRUE(PushMouseWheel(m_Window.Get(), y, flipped));
        m_Window.Pump({&m_Mouse});
    }

    CTestWindow m_Window;
    // m_Mouse is built from m_Window's handle, so m_Window must stay declared first: members are
    // constructed in declaration order.
    CMouseInputEx m_Mouse{m_Window.Get()};
};

// After the first poll, GetPushed reports the left press but IsLeftPushed does not. On the second
// poll, a left release and a right press injected together are both seen.
TEST_F(MouseTest, PushesAreSeenByGetPushedAtOnceButByIsLeftPushedOnlyAfterTheFirstPoll)
{
    Button(true, true);
    m_Mouse.Poll();
    EXPECT_TRUE(m_Mouse.IsStarting());
    bool left = false, right = false;
    EXPECT_TRUE(m_Mouse.GetPushed(left, right));
    EXPECT_TRUE(left);
    EXPECT_FALSE(right);
    EXPECT_FALSE(m_Mouse.IsLeftPushed());
    // Asking again in the same frame gives the same answer.
    EXPECT_TRUE(m_Mouse.GetPushed(left, right));

    Button(true, false);
    Button(false, true);
    m_Mouse.Poll();
    EXPECT_FALSE(m_Mouse.IsStarting());
    EXPECT_TRUE(m_Mouse.IsLeftReleased());
    EXPECT_TRUE(m_Mouse.IsRightPushed());
    EXPECT_FALSE(m_Mouse.IsLeftPushed());
    EXPECT_TRUE(m_Mouse.GetReleased(left, right));
    EXPECT_FALSE(right);

    // On the third poll the right button is held but no longer pushed.
    m_Mouse.Poll();
    EXPECT_FALSE(m_Mouse.IsRightPushed());
    EXPECT_TRUE(m_Mouse.IsRightDown());
    int x = 0, y = 0, buttons = 0;
    m_Mouse.GetState(x, y, buttons);
    EXPECT_EQ(buttons, CMouseInput::kButtonRight);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
}

// Both buttons are held on every move. Outside the 640x480 client area, or on the band, they read
// as up unless SetKeepButtons(1) is set, yet GetPos still returns the position, negative values
// included.
TEST_F(MouseTest, LeavingTheClientAreaClearsTheButtonsUnlessKept)
{
    const struct {
        int x, y; // window pixels
        bool keep, held;
    } cases[] = {
        {20, 20 + kMouseBand, false, true},
        {-5, 20 + kMouseBand, false, false},  // left of the window
        {20, 10, false, false},          // on the menu band
        {640, 20 + kMouseBand, false, false}, // one beyond the right edge
        {639, 479 + kMouseBand, false, true}, // last pixel
        {-6, 20 + kMouseBand, true, true},    // kept outside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        m_Mouse.SetKeepButtons(c.keep ? 1 : 0);
        Move(c.x, c.y, true, true);
        m_Mouse.Poll();
        EXPECT_EQ(m_Mouse.IsLeftDown(), c.held);
        EXPECT_EQ(m_Mouse.IsRightDown(), c.held);
        int x = 0, y = 0;
        m_Mouse.GetPos(x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y - kMouseBand);
    }
}

// Only the sign of the wheel is kept, and it is negated: +1 gives -1 and -2 gives 1. A flipped +1
// is first turned into -1, so it also gives 1.
TEST_F(MouseTest, WheelForwardGivesMinusOneForOneFrame)
{
    Wheel(1);
    m_Mouse.Poll();
    EXPECT_EQ(m_Mouse.TakeWheel(), -1);
    EXPECT_EQ(m_Mouse.TakeWheel(), -1); // the snapshot keeps it for the frame
    m_Mouse.Poll();
    EXPECT_EQ(m_Mouse.GetWheel(), 0);
    Wheel(-2);
    m_Mouse.Poll();
    EXPECT_EQ(m_Mouse.GetWheel(), 1);
    Wheel(1, true); // natural scrolling: flipped first
    m_Mouse.Poll();
    EXPECT_EQ(m_Mouse.GetWheel(), 1);
}

// SetPos is visible at once through GetPos and survives the next Poll.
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

// ResetSnapshot clears the held flags and the wheel, so the next poll sees the still-held button
// as a new push.
TEST_F(MouseTest, ResetSnapshotForgetsFlagsAndEdges)
{
    Button(true, true);
    Wheel(1);
    m_Mouse.Poll();
    m_Mouse.Poll();
    m_Mouse.ResetSnapshot();
    EXPECT_FALSE(m_Mouse.IsLeftDown());
    EXPECT_EQ(m_Mouse.GetWheel(), 0);
    m_Mouse.Poll();
    EXPECT_TRUE(m_Mouse.IsLeftPushed()); // still held: a push again after the reset
}

} // namespace
