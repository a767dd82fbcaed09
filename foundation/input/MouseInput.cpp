#include "foundation/input/MouseInput.h"

#include "platform/input/InputFeed.h"
#include "platform/input/MouseDevice.h"

CMouseInput::CMouseInput() : m_FeedAcquired(AcquireInputFeed()) {}

CMouseInput::~CMouseInput()
{
    if (m_FeedAcquired)
        ReleaseInputFeed();
}

void CMouseInput::GetPos(int& x, int& y)
{
    CMouseDevice& mouse = GetMouseDevice();
    mouse.GetPos(x, y);
    if (m_KeepButtons == 0 && !mouse.IsInside())
        mouse.ClearButtons();
}

bool CMouseInput::IsRightDown() { return GetMouseDevice().IsRightDown(); }

bool CMouseInput::IsLeftDown() { return GetMouseDevice().IsLeftDown(); }

void CMouseInput::GetState(int& x, int& y, int& buttons)
{
    // The live forms: a snapshot subclass polls through this.
    CMouseInput::GetPos(x, y);
    buttons = (CMouseInput::IsRightDown() ? kButtonRight : 0) | (CMouseInput::IsLeftDown() ? kButtonLeft : 0);
}

bool CMouseInput::GetPushed(bool& left, bool& right)
{
    const bool leftNow = CMouseInput::IsLeftDown();
    const bool rightNow = CMouseInput::IsRightDown();
    left = leftNow && !m_PrevLeft;
    right = rightNow && !m_PrevRight;
    m_PrevLeft = leftNow;
    m_PrevRight = rightNow;
    return left;
}

void CMouseInput::ResetEdges() { m_PrevLeft = m_PrevRight = 0; }

void CMouseInput::SetPos(int x, int y) { GetMouseDevice().Warp(x, y); }

void CMouseInput::SetKeepButtons(int keep) { m_KeepButtons = keep; }

int CMouseInput::TakeWheel() { return GetMouseDevice().TakeWheel(); }
