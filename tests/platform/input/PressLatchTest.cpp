// The press latch: what a once-a-frame reader sees of the presses and releases between looks.
#include "platform/input/PressLatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One frame: the events before the look ('d' press, 'u' release of key 3), then what the
// look sees of key 3.
struct CFrame {
    std::string events;
    bool down, pressed;
};

TEST(PressLatch, EachPressIsSeenByOneLookAndHeldKeysReadAsHeld)
{
    const struct {
        const char* name;
        std::vector<CFrame> frames;
    } cases[] = {
        {"tap inside a frame", {{"du", true, true}, {"", false, false}, {"", false, false}}},
        {"held over frames", {{"d", true, true}, {"", true, false}, {"u", false, false}}},
        {"released a frame later", {{"d", true, true}, {"u", false, false}}},
        {"auto-repeat is no new press", {{"d", true, true}, {"dd", true, false}, {"du", false, false}}},
        {"release without press", {{"u", false, false}, {"", false, false}}},
        // Two presses between two looks are two presses: the release between them is seen.
        {"tap then press again", {{"dud", true, true}, {"", false, false}, {"", true, true}}},
        {"held, released and pressed again", {{"d", true, true}, {"ud", false, false}, {"", true, true}, {"u", false, false}}},
        {"held, then tapped again", {{"d", true, true}, {"udu", false, false}, {"", true, true}, {"", false, false}}},
        {"tapped, then pressed again", {{"du", true, true}, {"d", false, false}, {"", true, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPressLatch<8> latch;
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            SCOPED_TRACE(f);
            for (char e : c.frames[f].events)
                latch.OnKey(3, e == 'd');
            EXPECT_EQ(latch.IsDown(3), c.frames[f].down);
            EXPECT_EQ(latch.WasPressed(3), c.frames[f].pressed);
            EXPECT_FALSE(latch.IsDown(2));
            latch.EndLook();
        }
    }
}

// A key pressed with a modifier whose release and new press came in the same frame is seen
// with the modifier down, as it was pressed: the look that shows the modifier's release does
// not show the key yet.
TEST(PressLatch, ALookShowsTheEventsInTheirOrder)
{
    constexpr std::size_t shift = 1, f12 = 2;
    CPressLatch<8> latch;
    latch.OnKey(shift, true);
    EXPECT_TRUE(latch.IsDown(shift));
    latch.EndLook();
    latch.OnKey(shift, false);
    latch.OnKey(shift, true);
    latch.OnKey(f12, true);
    EXPECT_FALSE(latch.IsDown(shift));
    EXPECT_FALSE(latch.IsDown(f12));
    latch.EndLook();
    EXPECT_TRUE(latch.IsDown(shift));
    EXPECT_TRUE(latch.IsDown(f12) && latch.WasPressed(f12));
    latch.EndLook();
    EXPECT_TRUE(latch.IsHeld(shift) && latch.IsDown(shift) && latch.IsDown(f12));

    // A reader that stopped looking gets the oldest changes shown at once beyond a bound, the
    // latest in order, and ends at the keys as held.
    for (int tap = 0; tap < 1000; ++tap) {
        latch.OnKey(3, true);
        latch.OnKey(3, false);
    }
    int pressesSeen = 0;
    for (int look = 0; look < 2000; ++look) {
        latch.EndLook();
        pressesSeen += latch.WasPressed(3) ? 1 : 0;
    }
    EXPECT_GT(pressesSeen, 0);
    EXPECT_LE(pressesSeen, 256);
    EXPECT_FALSE(latch.IsDown(3));
}

TEST(PressLatch, ClearDropsPendingTapsAndSeededKeysAreHeldNotPressed)
{
    CPressLatch<8> latch;
    latch.OnKey(1, true);
    latch.OnKey(1, false);
    latch.Clear();
    EXPECT_FALSE(latch.IsDown(1));

    latch.SetHeld(5);
    EXPECT_TRUE(latch.IsDown(5));
    EXPECT_FALSE(latch.WasPressed(5));
    // Its release, already on its way when the key was found held, shows at the next look.
    latch.OnKey(5, false);
    EXPECT_TRUE(latch.IsDown(5));
    latch.EndLook();
    EXPECT_FALSE(latch.IsDown(5));

    // Codes outside the set are never down and change nothing.
    latch.OnKey(8, true);
    latch.SetHeld(99);
    EXPECT_FALSE(latch.IsDown(8));
    EXPECT_FALSE(latch.IsHeld(99));
}

}  // namespace
