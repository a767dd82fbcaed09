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
        {"tap then press again", {{"dud", true, true}, {"", true, false}}},
        {"release without press", {{"u", false, false}, {"", false, false}}},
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

    // Codes outside the set are never down and change nothing.
    latch.OnKey(8, true);
    latch.SetHeld(99);
    EXPECT_FALSE(latch.IsDown(8));
    EXPECT_FALSE(latch.IsHeld(99));
}

}  // namespace
