/*
 * Computes the debug window's rectangle from the main window's outer rectangle and client size: on
 * the side with more free work-area height and at full client width, or centred at a fallback size
 * when that side is too small.
 */
#include "foundation/debug/DebugWindowPlacement.h"

#include <algorithm>

namespace {
// Room kept for the debug window's own title bar, in pixels.
constexpr int kCaptionRoom = 27;
} // namespace

CDebugWindowPlacement PlaceDebugWindow(bool hasMain, int clientWidth, int clientHeight, const QWindowRect& mainRect,
                                       int workHeight)
{
    if (!hasMain)
        return {0, 0, 480, 240, true};
    CDebugWindowPlacement place{0, 0, clientWidth * 2 / 3, clientHeight / 2, true};
    // Example: client 800 x 600, top 300, bottom 900, work height 1000: 300 above beats 100 below,
    // so width 798, height min(300, 273) = 273, y = 300 - 273 - 27 = 0.
    if (mainRect.top > workHeight - mainRect.bottom) {
        if (mainRect.top > 100) {
            place.width = clientWidth - 2;
            place.height = std::min(place.height, mainRect.top - kCaptionRoom);
            place.x = mainRect.left;
            place.y = mainRect.top - place.height - kCaptionRoom;
            place.centred = false;
        }
    } else {
        const int room = workHeight - mainRect.bottom - kCaptionRoom;
        if (room > 100) {
            place.width = clientWidth - 2;
            place.height = std::min(place.height, room);
            place.x = mainRect.left;
            place.y = mainRect.bottom;
            place.centred = false;
        }
    }
    return place;
}
