/*
 * Drives the keyboard and mouse devices with injected events instead of window messages: keys set
 * and clear 0x80 slots, focus loss makes reads fail until focus returns, events tagged with
 * another window id are dropped, wheel steps become a sign, buttons follow button and motion
 * events, and window pixels map into a 640 by 480 picture. Each test starts with input window id 0
 * and a zero picture area; TearDown drains pending events and resets both before releasing the
 * feed, so one test's state does not reach the next.
 */
#include "platform/input/InputFeed.h"
#include "platform/input/InputInjection.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/KeyboardDevice.h"
#include "platform/input/MouseDevice.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class InputFeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AcquireInputFeed());
        SetInputWindowId(0);
        // A zero area passes window pixels through unchanged, as the first mapping case shows.
        GetMouseDevice().SetPictureArea(0, 0, 0, 0, 0, 0);
    }
    void TearDown() override
    {
        DrainInputEvents();
        SetInputWindowId(0);
        GetMouseDevice().SetPictureArea(0, 0, 0, 0, 0, 0);
        ReleaseInputFeed();
    }

    std::array<std::uint8_t, kKeyCodeCount> ReadKeys()
    {
        std::array<std::uint8_t, kKeyCodeCount> keys{};
        // A refused read is recorded as a failure without stopping the test, and the array
        // returned then stays all zero as it started.
        EXPECT_TRUE(GetKeyboardDevice().Read(keys));
        return keys;
    }
};

TEST_F(InputFeedTest, PushedKeyEventsReachTheirCodes)
{
    const int codes[] = {kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyNumpad8, kKeyNumpadEnter,
                         kKeyReturn, kKeyEscape, kKeyLShift, kKeyF12};
    for (int code : codes) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(PushKeyEvent(code, true));
        auto keys = ReadKeys();
        EXPECT_EQ(keys[code], 0x80);
        // Exactly one nonzero slot: the push set only its own code and the previous key's release
        // cleared it.
        int held = 0;
        for (std::uint8_t b : keys)
            held += b != 0;
        EXPECT_EQ(held, 1);
        ASSERT_TRUE(PushKeyEvent(code, false));
        EXPECT_EQ(ReadKeys()[code], 0);
    }
}

TEST_F(InputFeedTest, FocusLossClearsAndRefusesReadsUntilFocusReturns)
{
    // Two keys are held before focus goes; both read 0 after it returns, so nothing survives the
    // loss.
    PushKeyEvent(kKeyLShift, true);
    PushKeyEvent(kKeyF12, true);
    PushFocusEvent(false);
    std::array<std::uint8_t, kKeyCodeCount> keys{};
    keys.fill(0x55);
    EXPECT_FALSE(GetKeyboardDevice().HasFocus());
    EXPECT_FALSE(GetKeyboardDevice().Read(keys));

    // SDL's own key state is empty here (nothing held on a real keyboard), so the seed is too.
    PushFocusEvent(true);
    EXPECT_TRUE(GetKeyboardDevice().HasFocus());
    keys = ReadKeys();
    EXPECT_EQ(keys[kKeyLShift], 0);
    EXPECT_EQ(keys[kKeyF12], 0);
}

TEST_F(InputFeedTest, EventsOfOtherWindowsAreIgnored)
{
    SetInputWindowId(7);
    // The last argument names the event's window: 8 here, while only 7 is listened to.
    PushKeyEvent(kKeyA, true, 8);
    PushMouseMotion(30, 40, true, false, 8);
    PushFocusEvent(false, 8);
    EXPECT_EQ(ReadKeys()[kKeyA], 0);
    // Neither the key nor the left button from window 8 took effect.
    EXPECT_FALSE(GetMouseDevice().IsLeftDown());

    PushKeyEvent(kKeyA, true, 7);
    PushMouseMotion(30, 40, true, false, 7);
    EXPECT_EQ(ReadKeys()[kKeyA], 0x80);
    EXPECT_TRUE(GetMouseDevice().IsLeftDown());
    // A is released again so it is not left held.
    PushKeyEvent(kKeyA, false, 7);
}

TEST_F(InputFeedTest, WheelForwardGivesMinusOneOnceAndFlippedIsNegatedFirst)
{
    CMouseDevice& mouse = GetMouseDevice();
    // A forward step of 1 gives -1, taken once; the next take is 0.
    PushMouseWheel(1);
    EXPECT_EQ(mouse.TakeWheel(), -1);
    EXPECT_EQ(mouse.TakeWheel(), 0);
    // Only the sign counts: -3 gives 1, not 3.
    PushMouseWheel(-3);
    EXPECT_EQ(mouse.TakeWheel(), 1);
    // Flipped, 1 is negated to -1 first and so gives 1.
    PushMouseWheel(1, true);
    EXPECT_EQ(mouse.TakeWheel(), 1);
    PushMouseWheel(0);
    EXPECT_EQ(mouse.TakeWheel(), 0);
}

TEST_F(InputFeedTest, ButtonsFollowButtonAndMotionEvents)
{
    CMouseDevice& mouse = GetMouseDevice();
    // Arguments are position, whether it is the left button, and whether it is pressed: left
    // pressed here.
    PushMouseButton(5, 6, true, true);
    EXPECT_TRUE(mouse.IsLeftDown());
    EXPECT_FALSE(mouse.IsRightDown());
    // Right pressed; this does not release the left, which the move below reports as up.
    PushMouseButton(5, 6, false, true);
    EXPECT_TRUE(mouse.IsRightDown());
    // A move reports the buttons held during it.
    PushMouseMotion(7, 8, false, true);
    EXPECT_FALSE(mouse.IsLeftDown());
    EXPECT_TRUE(mouse.IsRightDown());
    // Right released.
    PushMouseButton(7, 8, false, false);
    EXPECT_FALSE(mouse.IsRightDown());
}

// Area is in window pixels; the picture it shows is 640 by 480.
struct MapCase {
    int left, top, width, height; // picture area in the window
    int wx, wy;                   // window pixel
    int px, py;                   // picture pixel
    bool inside;
};

TEST_F(InputFeedTest, PositionsAreMappedIntoThePicture)
{
    // Full-screen case: 1440 / 640 = 2.25, so window x 1679 gives (1679 - 240) / 2.25 = 639.6,
    // read as 639; x 239 gives -0.44, read as -1, so values round down, not toward zero. Points
    // beyond the picture keep their mapped values, not clamped: 640 stays 640, only IsInside turns
    // false.
    const MapCase cases[] = {
        {0, 0, 0, 0, 100, 50, 100, 50, true},            // no area: window pixels
        {0, 0, 0, 0, -1, 50, -1, 50, false},             // dragged out to the left
        {0, 20, 640, 480, 10, 25, 10, 5, true},          // menu band of 20 above the picture
        {0, 20, 640, 480, 10, 19, 10, -1, false},        // on the band
        {0, 20, 640, 480, 639, 499, 639, 479, true},     // last pixel
        {0, 20, 640, 480, 640, 499, 640, 479, false},    // one beyond
        {240, 0, 1440, 1080, 240, 0, 0, 0, true},        // full screen, scaled 2.25
        {240, 0, 1440, 1080, 239, 0, -1, 0, false},      // black border
        {240, 0, 1440, 1080, 1679, 1079, 639, 479, true},
    };
    CMouseDevice& mouse = GetMouseDevice();
    for (const MapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wx << "," << c.wy);
        // The area is set again before each move.
        mouse.SetPictureArea(c.left, c.top, c.width, c.height, 640, 480);
        PushMouseMotion(c.wx, c.wy, false, false);
        int x = 0, y = 0;
        mouse.GetPos(x, y);
        EXPECT_EQ(x, c.px);
        EXPECT_EQ(y, c.py);
        EXPECT_EQ(mouse.IsInside(), c.inside);
    }
}

TEST_F(InputFeedTest, LeavingTheWindowCountsAsOutsideUntilTheNextMove)
{
    CMouseDevice& mouse = GetMouseDevice();
    PushMouseMotion(10, 10, false, false);
    // Leaving counts as outside even though (10,10) lies within the picture.
    PushMouseLeaveEvent();
    EXPECT_FALSE(mouse.IsInside());
    PushMouseMotion(11, 10, false, false);
    // Any later move sets inside again.
    EXPECT_TRUE(mouse.IsInside());
}

TEST_F(InputFeedTest, WarpIsSeenAtOnceInPictureCoordinates)
{
    CMouseDevice& mouse = GetMouseDevice();
    // A 1280 by 960 area below a band of 20 shows the picture at scale 2; Warp takes picture
    // pixels and GetPos gives them back unchanged.
    mouse.SetPictureArea(0, 20, 1280, 960, 640, 480);
    mouse.Warp(100, 50);
    int x = 0, y = 0;
    mouse.GetPos(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    EXPECT_TRUE(mouse.IsInside());
}

} // namespace
