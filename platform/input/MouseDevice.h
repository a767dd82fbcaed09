#pragma once
// The mouse as the engine reads it: position in game-picture coordinates, left and right
// button flags, and the wheel step of the last turn. Written by the input feed from mouse
// events; positions arrive in window pixels and are mapped through the picture area (the
// menu band and any full-screen scaling taken out).
#include <cstdint>
#include <mutex>

class CMouseDevice {
public:
    // Cursor position in picture pixels; outside the picture when the cursor left the window.
    void GetPos(int& x, int& y);
    // Whether the cursor is over the picture (0 <= x < width, 0 <= y < height of the picture;
    // without a picture area, whether it is inside the window).
    bool IsInside();
    bool IsLeftDown();
    bool IsRightDown();
    void ClearButtons();
    // The wheel step of the last turn (-1 forward, +1 backward, 0 none), then 0.
    int TakeWheel();
    // Moves the cursor to a picture position. The position is kept at once, so a read that
    // follows sees it before SDL reports the move.
    void Warp(int x, int y);

    // Where the picture lies in the window, in window pixels, and its own size in picture
    // pixels. A width or height of 0 maps window pixels one to one.
    void SetPictureArea(int left, int top, int width, int height, int pictureWidth, int pictureHeight);

    // Written by the input feed (window pixels).
    void OnMotion(int x, int y, bool left, bool right);
    void OnButton(int x, int y, bool isLeft, bool down);
    void OnWheel(int deltaY);
    void OnLeave();
    // Cursor at (0, 0) inside, no buttons, no wheel step; the picture area kept.
    void Reset();

private:
    void ToPicture(int wx, int wy, int& px, int& py) const;

    std::mutex m_Lock;
    int m_X = 0, m_Y = 0;  // window pixels
    bool m_Outside = false;
    bool m_Left = false, m_Right = false;
    int m_Wheel = 0;
    int m_AreaLeft = 0, m_AreaTop = 0, m_AreaWidth = 0, m_AreaHeight = 0;
    int m_PictureWidth = 0, m_PictureHeight = 0;
};

// The process's one mouse.
CMouseDevice& GetMouseDevice();
