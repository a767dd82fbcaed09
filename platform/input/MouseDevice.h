#pragma once
// The cursor position as the engine reads it, in game-picture pixels (below the menu band):
// the last position the game window's mouse messages reported, or the one the game warped the
// cursor to, whichever came last. A warp is seen at once, before SDL reports the move.
#include "platform/window/WindowMessage.h"

#include <mutex>

class CMouseDevice {
public:
    void GetPos(int& x, int& y);
    // From a mouse message.
    void OnMove(int x, int y);
    // Keeps (x, y) and moves the system cursor there in the window (menu band and any
    // full-screen scaling added back). Without a window only the position is kept.
    void Warp(WindowHandle window, int x, int y);
    // Back to (0, 0).
    void Reset();

private:
    std::mutex m_Lock;
    int m_X = 0;
    int m_Y = 0;
};

// The process's one mouse.
CMouseDevice& GetMouseDevice();
