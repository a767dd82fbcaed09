/*
 * Table test of PlaceWindow, which centres a window in the work area when either coordinate is
 * kWindowCentred and otherwise keeps it inside that area. It returns the position and whether the
 * window was centred.
 */
#include "foundation/window/WindowOption.h"
#include "foundation/window/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacementTest, Table)
{
    struct Case {
        const char* what;
        int x, y, outerWidth, outerHeight, workWidth, workHeight;
        int expectX, expectY;
        bool centred;
    };
    // Centring halves the leftover space, (1024 - 646) / 2 = 189 and (738 - 505) / 2 = 116, and is
    // not clamped, so a window wider than the area gets (1024 - 1100) / 2 = -38. Otherwise x stops
    // at 1024 - 646 = 378 and then at 0, and 0 wins when the window is larger than the area.
    const Case cases[] = {
        {"centred", kWindowCentred, kWindowCentred, 646, 505, 1024, 738, 189, 116, true},
        {"centred by x alone", kWindowCentred, 50, 646, 505, 1024, 738, 189, 116, true},
        {"centred by y alone", 50, kWindowCentred, 646, 505, 1024, 738, 189, 116, true},
        {"odd difference halves down", kWindowCentred, kWindowCentred, 101, 100, 200, 200, 49, 50, true},
        {"inside kept", 10, 20, 646, 505, 1024, 738, 10, 20, false},
        {"negative to 0", -30, -1, 646, 505, 1024, 738, 0, 0, false},
        {"beyond pulled back", 900, 700, 646, 505, 1024, 738, 378, 233, false},
        {"larger than work area", 40, 40, 1100, 800, 1024, 738, 0, 0, false},
        {"larger, centred goes negative", kWindowCentred, kWindowCentred, 1100, 800, 1024, 738, -38, -31, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CWindowPlacement place = PlaceWindow(c.x, c.y, c.outerWidth, c.outerHeight, c.workWidth, c.workHeight);
        EXPECT_EQ(place.x, c.expectX);
        EXPECT_EQ(place.y, c.expectY);
        EXPECT_EQ(place.centred, c.centred);
    }
}

} // namespace
