#pragma once
// The mouse snapshot: Poll takes one picture of the live mouse per frame, and every question
// of that frame reads the picture. Pushes and releases compare it with the previous frame's;
// the Is...Pushed/Released forms stay false in the first poll (start guard).
#include "foundation/input/MouseInput.h"

class CMouseInputEx : public CMouseInput {
public:
    CMouseInputEx() = default;
    explicit CMouseInputEx(WindowHandle window) : CMouseInput(window) {}

    void GetPos(int& x, int& y) override;
    bool IsRightDown() override;
    bool IsLeftDown() override;
    void GetState(int& x, int& y, int& buttons) override;
    // Compares snapshot and previous flags; no side effect. Returns left.
    bool GetPushed(bool& left, bool& right) override;
    // Same as ResetSnapshot.
    void ResetEdges() override;
    // Stores the position in the snapshot and moves the cursor.
    void SetPos(int x, int y) override;
    // This frame's wheel step (GetWheel); the snapshot keeps it for the whole frame.
    int TakeWheel() override;

    bool IsRightPushed();
    bool IsLeftPushed();
    // Buttons up now and down in the previous frame. Returns left.
    bool GetReleased(bool& left, bool& right);
    bool IsRightReleased();
    bool IsLeftReleased();
    // Once per frame: previous flags = this frame's, then a new picture of the live mouse.
    void Poll();
    bool IsStarting() const { return m_StartGuard > 0; }

    int GetWheel() const { return m_FrameWheel; }
    // Clears flags, previous flags and the wheel step.
    void ResetSnapshot();

private:
    // This frame's picture; the previous frame's flags are the base's previous flags.
    std::uint8_t m_FrameRight = 0;
    std::uint8_t m_FrameLeft = 0;
    int m_FrameWheel = 0;
    int m_Buttons = 0;
    int m_X = 0;
    int m_Y = 0;
    int m_StartGuard = 2;
};
