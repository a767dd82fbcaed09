/*
 * Turns the game window's mouse messages into latched button flags and a wheel step, while the
 * platform mouse device keeps the position. OnMessage feeds the latch and the device. The read
 * methods query the latch, and GetPushed ends the latch's look, so the clicks it saw are spent.
 * The constructor hooks the window and acquires the input devices; the destructor unhooks it and
 * releases the devices when acquiring succeeded.
 */
#include "foundation/input/MouseInput.h"

#include "foundation/app/WinMain.h"
#include "platform/input/InputDevices.h"
#include "platform/input/MouseDevice.h"
#include "platform/window/PlatformWindow.h"

CMouseInput::CMouseInput() : CMouseInput(GetMainWindowHandle()) {}

CMouseInput::CMouseInput(WindowHandle window) : m_Window(window), m_DevicesAcquired(AcquireInputDevices())
{
    AddWindowHook(this);
}

CMouseInput::~CMouseInput()
{
    RemoveWindowHook(this);
    if (m_DevicesAcquired)
        ReleaseInputDevices();
}

std::int32_t CMouseInput::OnMessage(WindowHandle, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    switch (message) {
    case kMessageMouseMove:
        // Move messages carry the held buttons in wParam, so a button-up the window never received
        // is still seen at the next move.
        m_ButtonLatch.OnKey(kLatchRight, (wParam & kMouseRight) != 0);
        m_ButtonLatch.OnKey(kLatchLeft, (wParam & kMouseLeft) != 0);
        GetMouseDevice().OnMove(PointParamX(lParam), PointParamY(lParam));
        break;
    case kMessageLButtonDown:
    case kMessageLButtonUp:
        m_ButtonLatch.OnKey(kLatchLeft, message == kMessageLButtonDown);
        GetMouseDevice().OnMove(PointParamX(lParam), PointParamY(lParam));
        break;
    case kMessageRButtonDown:
    case kMessageRButtonUp:
        m_ButtonLatch.OnKey(kLatchRight, message == kMessageRButtonDown);
        GetMouseDevice().OnMove(PointParamX(lParam), PointParamY(lParam));
        break;
    case kMessageMouseWheel:
        // A forward turn (positive delta) gives -1 and any other delta gives +1. Each turn
        // overwrites the last, so two turns before one TakeWheel count once.
        m_Wheel = WheelDeltaOf(wParam) > 0 ? -1 : 1;
        break;
    default:
        break;
    }
    return 0;
}

void CMouseInput::GetPos(int& x, int& y)
{
    GetMouseDevice().GetPos(x, y);
    if (m_KeepButtons != 0 || m_Window == nullptr)
        return;
    int width = 0, height = 0;
    m_Window->GetClientSize(width, height);
    // With a client width of 640, x = 640 is outside and clears both flags, while x = 639 keeps
    // them.
    if (x < 0 || x >= width || y < 0 || y >= height)
        m_ButtonLatch.Clear();
}

bool CMouseInput::IsRightDown() { return m_ButtonLatch.IsDown(kLatchRight); }

bool CMouseInput::IsLeftDown() { return m_ButtonLatch.IsDown(kLatchLeft); }

void CMouseInput::GetState(int& x, int& y, int& buttons)
{
    // The live forms: the snapshot subclass polls through this.
    CMouseInput::GetPos(x, y);
    buttons = (m_ButtonLatch.IsDown(kLatchRight) ? kButtonRight : 0) |
              (m_ButtonLatch.IsDown(kLatchLeft) ? kButtonLeft : 0);
}

bool CMouseInput::GetPushed(bool& left, bool& right)
{
    const bool leftDown = m_ButtonLatch.IsDown(kLatchLeft);
    const bool rightDown = m_ButtonLatch.IsDown(kLatchRight);
    // Edges compare with the flags stored at the previous call, so a second call in the same frame
    // reports no push for a button still held.
    left = leftDown && !m_PrevLeft;
    right = rightDown && !m_PrevRight;
    m_PrevLeft = leftDown;
    m_PrevRight = rightDown;
    // The look ends after the flags are read, so a click pressed and released since the last call
    // shows here once and not again.
    EndButtonLook();
    return left;
}

void CMouseInput::ResetEdges() { m_PrevLeft = m_PrevRight = 0; }

void CMouseInput::SetPos(int x, int y) { GetMouseDevice().Warp(m_Window, x, y); }

void CMouseInput::SetKeepButtons(int keep) { m_KeepButtons = keep; }

int CMouseInput::TakeWheel()
{
    const int step = m_Wheel;
    m_Wheel = 0;
    return step;
}
