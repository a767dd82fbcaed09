/*
 * Table test of PlaceDebugWindow, which takes whether a main window exists, its client size, its
 * rectangle and the work area height. It returns the debug window's position, size and whether it
 * is centred. The rows expect a window below or above the main one when there is room, and
 * otherwise a centred one, 480 by 240 when there is no main window.
 */
#include "foundation/debug/DebugWindowPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(DebugWindowPlacementTest, Table)
{
    struct Case {
        const char* what;
        bool hasMain;
        int clientWidth, clientHeight;
        QWindowRect mainRect;
        int workHeight;
        CDebugWindowPlacement expect;
    };
    const Case cases[] = {
        {"no main window", false, 0, 0, {}, 738, {0, 0, 480, 240, true}},
        // 111 pixels free below: directly under the main window, as high as the room.
        {"under", true, 640, 480, {10, 100, 650, 600}, 738, {10, 600, 638, 111, false}},
        {"under, half height fits", true, 640, 480, {10, 0, 650, 500}, 1000, {10, 500, 638, 240, false}},
        {"over", true, 640, 480, {10, 300, 650, 800}, 900, {10, 33, 638, 240, false}},
        {"over, room limits height", true, 640, 480, {10, 150, 650, 650}, 700, {10, 0, 638, 123, false}},
        {"over with too little room", true, 640, 480, {10, 100, 650, 600}, 650, {0, 0, 426, 240, true}},
        {"under with too little room", true, 640, 480, {10, 20, 650, 520}, 640, {0, 0, 426, 240, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CDebugWindowPlacement place =
            PlaceDebugWindow(c.hasMain, c.clientWidth, c.clientHeight, c.mainRect, c.workHeight);
        EXPECT_EQ(place.centred, c.expect.centred);
        EXPECT_EQ(place.width, c.expect.width);
        EXPECT_EQ(place.height, c.expect.height);
        // A centred placement's x and y are not compared; only its size and the centred flag are.
        if (!c.expect.centred) {
            EXPECT_EQ(place.x, c.expect.x);
            EXPECT_EQ(place.y, c.expect.y);
        }
    }
}

} // namespace
