/*
 * Answers every mouse question from the picture Poll takes, so all readers of a frame agree. Poll
 * moves the frame flags into the base's previous flags and then reads the live mouse through the
 * base forms. The push and release forms only compare the two sets of flags.
 */
#include "foundation/input/MouseInputEx.h"

void CMouseInputEx::GetPos(int& x, int& y)
{
    x = m_X;
    y = m_Y;
}

bool CMouseInputEx::IsRightDown() { return m_FrameRight != 0; }

bool CMouseInputEx::IsLeftDown() { return m_FrameLeft != 0; }

void CMouseInputEx::GetState(int& x, int& y, int& buttons)
{
    x = m_X;
    y = m_Y;
    buttons = m_Buttons;
}

bool CMouseInputEx::GetPushed(bool& left, bool& right)
{
    left = m_FrameLeft && !m_PrevLeft;
    right = m_FrameRight && !m_PrevRight;
    return left;
}

bool CMouseInputEx::GetReleased(bool& left, bool& right)
{
    left = !m_FrameLeft && m_PrevLeft;
    right = !m_FrameRight && m_PrevRight;
    return left;
}

void CMouseInputEx::ResetEdges() { ResetSnapshot(); }

void CMouseInputEx::ResetSnapshot()
{
    m_FrameLeft = m_FrameRight = 0;
    m_PrevLeft = m_PrevRight = 0;
    m_FrameWheel = 0;
}

void CMouseInputEx::SetPos(int x, int y)
{
    m_X = x;
    m_Y = y;
    CMouseInput::SetPos(x, y);
}

int CMouseInputEx::TakeWheel() { return m_FrameWheel; }

bool CMouseInputEx::IsRightPushed() { return !IsStarting() && m_FrameRight && !m_PrevRight; }

bool CMouseInputEx::IsLeftPushed() { return !IsStarting() && m_FrameLeft && !m_PrevLeft; }

bool CMouseInputEx::IsRightReleased() { return !IsStarting() && !m_FrameRight && m_PrevRight; }

bool CMouseInputEx::IsLeftReleased() { return !IsStarting() && !m_FrameLeft && m_PrevLeft; }

void CMouseInputEx::Poll()
{
    // The guard starts at 2. The first Poll leaves 1, so the Is...Pushed forms stay false for that
    // frame; the second Poll brings it to 0.
    if (m_StartGuard > 0)
        --m_StartGuard;
    m_PrevRight = m_FrameRight;
    m_PrevLeft = m_FrameLeft;
    // Qualified calls skip this class's overrides, which would return the old picture.
    CMouseInput::GetState(m_X, m_Y, m_Buttons);
    EndButtonLook();
    m_FrameRight = (m_Buttons & kButtonRight) != 0;
    m_FrameLeft = (m_Buttons & kButtonLeft) != 0;
    m_FrameWheel = CMouseInput::TakeWheel();
}
