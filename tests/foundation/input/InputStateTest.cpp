// The per-frame input state, driven by injected SDL keyboard and mouse events.
#include "foundation/input/InputState.h"
#include "support/FakeSystemCore.h"
#include "foundation/services/FrameTime.h"
#include "platform/input/InputInjection.h"
#include "platform/keys/KeyCodes.h"

#include "TestWindow.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

namespace {

// Mouse events add this band height to y, so the input sees the coordinates as given.
constexpr int kBand = CTestWindow::kBand;

// Hold, Release and Button are public so the step lambdas of the tapping test can call them.
// Events wait in the window's queue until Frame pumps them, and m_Input is built from the window
// handle after m_Window.
class InputStateTest : public ::testing::Test {
protected:
    // Frame time is shared state, so it goes back to 0 for the next test.
    void TearDown() override { SetFrameTime(0); }
    void Pump() { m_Window.Pump({&m_Input.GetKeyboard(), &m_Input.GetMouse()}); }
    void Move(int x, int y) { PushMouseMotion(m_Window.Get(), x, y + kBand, false, false); }
    void Wheel(int y) { PushMouseWheel(m_Window.Get(), y); }

public:
    void Hold(int key) { PushKeyEvent(m_Window.Get(), key, true); }
    void Release(int key) { PushKeyEvent(m_Window.Get(), key, false); }
    // Buttons always press at (10, 10) in input coordinates.
    void Button(bool isLeft, bool down) { PushMouseButton(m_Window.Get(), 10, 10 + kBand, isLeft, down); }

    // One frame: the pump, then the input update.
    void Frame()
    {
        // The pump comes first so that Update sees this frame's events.
        Pump();
        m_Input.Update();
    }

protected:
    CTestWindow m_Window;
    CFakeSystemCore m_Core;
    QInputState m_Input{m_Window.Get()};
};

TEST_F(InputStateTest, DirectionCombinationsGiveKeypadCodes)
{
    // Bits: 1 up, 2 down, 4 left, 8 right; opposite keys cancel each other.
    const int expected[16] = {0, 8, 2, 0, 4, 7, 1, 4, 6, 9, 3, 6, 0, 8, 2, 0};
    // Left is taken from the keypad 4 key here, alongside the arrow keys. For example, mask 5 (up
    // and left) gives 7, and mask 15 gives 0, as both pairs cancel.
    const int keys[4] = {kKeyUp, kKeyDown, kKeyNumpad4, kKeyRight};
    for (int mask = 0; mask < 16; ++mask) {
        SCOPED_TRACE(mask);
        for (int k = 0; k < 4; ++k)
            if (mask & (1 << k))
                Hold(keys[k]);
        Frame();
        EXPECT_EQ(m_Input.GetPushedDirectionCur(), expected[mask]);
        EXPECT_EQ(m_Input.GetSnapshot().m_HeldDirection, expected[mask]);
        Frame();
        EXPECT_EQ(m_Input.GetPushedDirectionCur(), 0); // held, no longer pushed
        EXPECT_EQ(m_Input.GetSnapshot().m_HeldDirection, expected[mask]);
        for (int k = 0; k < 4; ++k)
            Release(keys[k]);
        // Releasing everything and running a frame clears the state before the next mask.
        Frame();
    }
    // Pressed in the same frame, Up and Down cancel, so neither pushed flag is set.
    Hold(kKeyUp);
    Hold(kKeyDown);
    Frame();
    EXPECT_FALSE(m_Input.GetSnapshot().m_UpPushed);
    EXPECT_FALSE(m_Input.GetSnapshot().m_DownPushed);
    Release(kKeyUp);
    Release(kKeyDown);
}

// A click and Return in one frame make one decide push, which then reads as held until both are
// released.
TEST_F(InputStateTest, ClickAndEnterInOneFrameAreOneDecidePush)
{
    Button(true, true);
    Hold(kKeyReturn);
    const struct {
        bool pushed, held;
    } frames[] = {{true, true}, {false, true}, {false, true}};
    for (const auto& f : frames) {
        Frame();
        EXPECT_EQ(m_Input.IsDecidePushed(), f.pushed);
        EXPECT_EQ(m_Input.IsDecidePushedCur(), f.pushed);
        EXPECT_EQ(m_Input.GetSnapshot().m_DecideHeld != 0, f.held);
        EXPECT_FALSE(m_Input.IsCancelPushed());
    }
    Release(kKeyReturn);
    Button(true, false);
    Frame();
    EXPECT_FALSE(m_Input.GetSnapshot().m_DecideHeld);

    // Right click and the cancel keys; the key-only flag ignores the mouse.
    Button(false, true);
    // A right click pushes cancel but not the key-only flag, while Z sets both.
    Frame();
    EXPECT_TRUE(m_Input.IsCancelPushedCur());
    EXPECT_FALSE(m_Input.GetSnapshot().m_KeyDecideOrCancelPushed);
    Button(false, false);
    Hold(kKeyZ);
    Frame();
    EXPECT_TRUE(m_Input.IsCancelPushed());
    EXPECT_TRUE(m_Input.GetSnapshot().m_KeyDecideOrCancelPushed);
    Release(kKeyZ);
}

// A press and release in one frame still counts as pushed and held in that frame. Held input
// pushes once, then stays held without pushing.
TEST_F(InputStateTest, TapsInsideOneFrameArePushedOnceAndHeldInputIsUnchanged)
{
    // Per frame: what happens before it, then decide and cancel as the frame sees them.
    struct CStep {
        std::function<void(InputStateTest&)> events;
        bool decidePushed, decideHeld, cancelPushed;
    };
    const auto none = [](InputStateTest&) {};
    const auto enterTap = [](InputStateTest& t) { t.Hold(kKeyReturn); t.Release(kKeyReturn); };
    const auto clickTap = [](InputStateTest& t) { t.Button(true, true); t.Button(true, false); };
    const auto rightTap = [](InputStateTest& t) { t.Button(false, true); t.Button(false, false); };
    const struct {
        const char* name;
        std::vector<CStep> steps;
    } cases[] = {
        {"Enter tap", {{enterTap, true, true, false}, {none, false, false, false}, {none, false, false, false}}},
        {"left click", {{clickTap, true, true, false}, {none, false, false, false}}},
        {"right click", {{rightTap, false, false, true}, {none, false, false, false}}},
        {"Enter held",
         {{[](InputStateTest& t) { t.Hold(kKeyReturn); }, true, true, false},
          {none, false, true, false},
          {[](InputStateTest& t) { t.Release(kKeyReturn); }, false, false, false}}},
        {"button held",
         {{[](InputStateTest& t) { t.Button(true, true); }, true, true, false},
          {none, false, true, false},
          {[](InputStateTest& t) { t.Button(true, false); }, false, false, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            // Each step's events are queued before the frame that should see them.
            c.steps[i].events(*this);
            Frame();
            EXPECT_EQ(m_Input.IsDecidePushed(), c.steps[i].decidePushed);
            EXPECT_EQ(m_Input.GetSnapshot().m_DecideHeld != 0, c.steps[i].decideHeld);
            EXPECT_EQ(m_Input.IsCancelPushed(), c.steps[i].cancelPushed);
        }
    }
}

TEST_F(InputStateTest, WheelReportsOnceUntilAFrameWithoutATurn)
{
    std::vector<int> steps;
    // Held Page Down reports 1 only in its first frame.
    Hold(kKeyNext);
    for (int i = 0; i < 3; ++i) {
        Frame();
        steps.push_back(m_Input.GetWheel());
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 0, 0}));

    // Page Down and Page Up together fall back to the mouse wheel.
    Hold(kKeyPrior);
    // With both page keys cancelling, the wheel decides, and a turn of +1 reads as -1.
    Wheel(1);
    Frame();
    EXPECT_EQ(m_Input.GetWheel(), -1);
    Release(kKeyNext);
    Release(kKeyPrior);
    Frame();
    EXPECT_EQ(m_Input.GetWheel(), 0);

    // A wheel turned over consecutive frames reports once.
    steps.clear();
    // Three turns of -1 in consecutive frames report 1 once. After a frame without a turn, the
    // next turn reports again.
    for (int i = 0; i < 3; ++i) {
        Wheel(-1);
        Frame();
        steps.push_back(m_Input.GetWheel());
    }
    Frame();
    steps.push_back(m_Input.GetWheel());
    Wheel(-1);
    Frame();
    steps.push_back(m_Input.GetWheel());
    EXPECT_EQ(steps, (std::vector<int>{1, 0, 0, 0, 1}));
}

TEST_F(InputStateTest, ShiftF12GivesSystemCodeTwelveForExactlyOneFrame)
{
    Hold(kKeyF12);
    Frame();
    EXPECT_EQ(m_Input.GetSystemKeyCode(), 0); // F12 alone
    Release(kKeyF12);
    Frame();

    // Right Shift with F12 gives 12 in the first frame and 0 while still held.
    Hold(kKeyRShift);
    Hold(kKeyF12);
    std::vector<int> codes;
    for (int i = 0; i < 3; ++i) {
        Frame();
        codes.push_back(m_Input.GetSystemKeyCode());
    }
    EXPECT_EQ(codes, (std::vector<int>{12, 0, 0}));
    Release(kKeyRShift);
    Release(kKeyF12);
}

TEST_F(InputStateTest, EscapeAndControlAreHeldKeys)
{
    // Unlike pushes, these report true in every frame while held.
    Hold(kKeyEscape);
    Hold(kKeyRControl);
    for (int i = 0; i < 2; ++i) {
        Frame();
        EXPECT_TRUE(m_Input.IsEscapeDown());
        EXPECT_TRUE(m_Input.IsControlDown());
    }
    Release(kKeyEscape);
    Release(kKeyRControl);
    Frame();
    EXPECT_FALSE(m_Input.IsEscapeDown());
    EXPECT_FALSE(m_Input.IsControlDown());
}

TEST_F(InputStateTest, MouseMovedFollowsPositionChanges)
{
    // Motion sets the moved flag only in the frame where the position changes.
    Move(50, 60);
    Frame();
    EXPECT_TRUE(m_Input.IsMouseMovedCur());
    int x = 0, y = 0;
    m_Input.GetMousePosCur(x, y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
    Frame();
    EXPECT_FALSE(m_Input.IsMouseMovedCur());
    // A position set by code also counts as a move at the next frame.
    m_Input.SetMousePos(70, 80);
    Frame();
    EXPECT_TRUE(m_Input.IsMouseMovedCur());
    m_Input.GetMousePos(x, y);
    EXPECT_EQ(x, 70);
    EXPECT_EQ(y, 80);
}

TEST_F(InputStateTest, IdleCursorHidesAfterTwoSecondsOfFrameTime)
{
    // Enabling hides the cursor at once, and a second enable makes no call.
    m_Input.EnableCursorAutoHide();
    EXPECT_EQ(m_Core.m_Calls, (std::vector<std::string>{"HideCursor"}));
    m_Input.EnableCursorAutoHide(); // already on: nothing
    EXPECT_EQ(m_Core.m_Calls.size(), 1u);

    // At 20 ms a frame, the move frame plus 99 more come to 1980 ms with no call. The 100th frame
    // reaches 2000 ms and hides the cursor once.
    SetFrameTime(20);
    Move(5, 5);
    Frame();
    EXPECT_TRUE(m_Core.m_CursorVisible);
    m_Core.m_Calls.clear();
    for (int frame = 1; frame < 100; ++frame)
        Frame();
    EXPECT_TRUE(m_Core.m_Calls.empty()); // 1980 ms still
    Frame();
    EXPECT_EQ(m_Core.m_Calls, (std::vector<std::string>{"HideCursor"}));
    Frame();
    EXPECT_EQ(m_Core.m_Calls.size(), 1u);

    Move(6, 5);
    Frame();
    EXPECT_EQ(m_Core.m_Calls.back(), "ShowCursor");
    m_Input.DisableCursorAutoHide();
    EXPECT_FALSE(m_Input.IsCursorAutoHide());
}

// Starts at the origin, queues a move to (100, 0) at speed 10, and records x each frame until the
// queue is empty.
std::vector<int> RunMove(InputStateTest& test, QInputState& input, int easing)
{
    input.SetMousePos(0, 0);
    test.Frame();
    input.MoveMouse(100, 0, 10, easing);
    std::vector<int> xs;
    while (input.GetMouseMoveCount() != 0) {
        test.Frame();
        int x = 0, y = 0;
        input.GetMousePos(x, y);
        EXPECT_EQ(y, 0);
        xs.push_back(x);
    }
    return xs;
}

TEST_F(InputStateTest, MoveMouseRunsLinearStepsThenEasesOntoTheTarget)
{
    // The last value is the frame that removes the entry without moving.
    EXPECT_EQ(RunMove(*this, m_Input, 3),
              (std::vector<int>{9, 18, 27, 36, 45, 54, 63, 72, 81, 91, 97, 100, 100}));
    EXPECT_EQ(RunMove(*this, m_Input, 0), (std::vector<int>{9, 18, 27, 36, 45, 54, 63, 72, 81, 81}));
}

TEST_F(InputStateTest, QueuedMovesRunOneAfterAnother)
{
    m_Input.SetMousePos(0, 0);
    Frame();
    m_Input.MoveMouse(10, 0, 0, 0); // two steps, no easing: removed at once
    m_Input.MoveMouse(0, 20, 0, 1); // starts from the position when queued, (0, 0)
    std::vector<std::pair<int, int>> seen;
    while (m_Input.GetMouseMoveCount() != 0) {
        Frame();
        int x = 0, y = 0;
        m_Input.GetMousePos(x, y);
        seen.emplace_back(x, y);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}, {0, 20}, {0, 20}}));
}

// Start, target, speed and easing, then the expected step count, easing frames and easing sum.
struct MoveCase {
    int sx, sy, tx, ty, speed, easing;
    int steps, easingFrames, easingSum;
};

// Steps are distance over speed plus one, at least 2: 100/10 gives 11, and 50/10 gives 6. A speed
// of 0 or below, or a distance of 2^31 or more, gives 2. Easing is clamped to 0..10000, and its
// sum is n(n+1)/2: 3 gives 6, 10000 gives 50005000.
TEST(MouseMove, StepCountsAndEasingAreBounded)
{
    const MoveCase cases[] = {
        {0, 0, 100, 0, 10, 3, 11, 3, 6},
        {0, 0, 100, 0, 0, 3, 2, 3, 6},          // speed 0
        {0, 0, 100, 0, -4, 0, 2, 0, 0},         // negative speed
        {0, 0, 5, 0, 100, 0, 2, 0, 0},          // at least 2
        {0, 0, 30, 40, 10, 0, 6, 0, 0},         // distance 50
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, 0, 2, 0, 0}, // not below 2^31
        {0, 0, INT_MAX, 0, 1, 0, 2, 0, 0},       // exactly 2^31
        {0, 0, 100, 0, 10, -7, 11, 0, 0},
        {0, 0, 100, 0, 10, 20000, 11, 10000, 50005000},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tx << " speed " << c.speed << " easing " << c.easing);
        QMouseMove m = MakeMouseMove(c.sx, c.sy, c.tx, c.ty, c.speed, c.easing);
        EXPECT_EQ(m.m_StepCount, c.steps);
        EXPECT_EQ(m.m_EasingFrames, c.easingFrames);
        EXPECT_EQ(m.m_EasingSum, c.easingSum);
        EXPECT_EQ(m.m_EasingRemainder, c.easingSum);
    }
}

TEST(MouseMove, ExtremeTargetsStayBetweenStartAndTargetAndEndOnIt)
{
    // Speed 0 gives 2 steps, plus 10000 easing frames across the full int range. lastX is long
    // long so the first comparison with INT_MIN holds.
    QMouseMove m = MakeMouseMove(INT_MIN, INT_MAX, INT_MAX, INT_MIN, 0, 10000);
    int x = 0, y = 0, frames = 0;
    long long lastX = INT_MIN;
    while (StepMouseMove(m, x, y)) {
        ++frames;
        EXPECT_GE(x, lastX);
        lastX = x;
    }
    EXPECT_EQ(frames, 10000);
    EXPECT_EQ(x, INT_MAX);
    EXPECT_EQ(y, INT_MIN);

    QMouseMove far = MakeMouseMove(-2000000000, 0, 2000000000, 0, 1, 0);
    // A distance of 4e9 at speed 1 falls back to the minimum of 2 steps.
    EXPECT_EQ(far.m_StepCount, 2); // 4e9 steps would not fit
}

} // namespace
