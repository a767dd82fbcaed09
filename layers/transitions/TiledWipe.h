#pragma once
// The built-in wipes of transition methods 100-115 (kind = method - 100):
//   0-3   slides: both pictures move up, down, left, right by the phase in pixels;
//   4-7   covers: the new picture slides in over what is shown, the same four ways;
//   8-11  page turns of 80-pixel tiles, starting at the top-left, top-right, bottom-left,
//         bottom-right corner; 12-15 the same with 40-pixel tiles (phase 0-768).
class CDIBSurface32;

// Draws one frame into target from the pictures before and after the change, both of the
// target's size. A slide or cover phase past the screen's side is set to it. True on the
// frame that ends the transition.
bool DrawTiledWipe(CDIBSurface32& target, const CDIBSurface32& before, const CDIBSurface32& after, int kind,
                   int& phase);

// The phase at which a page turn ends.
inline constexpr int kPageTurnEndPhase = 768;
