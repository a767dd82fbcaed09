/*
 * Condenses keyboard, joystick and mouse into one snapshot per frame. The constructor registers
 * the keyboard and the joystick with the virtual key map and binds the default keys. Update steps
 * any scripted cursor move, polls the key map and the mouse, and then refills m_Snapshot field by
 * field, comparing against a copy of the previous frame for wheel changes and mouse movement.
 * Directions are folded into keypad codes, and the cursor auto-hide countdown runs on mouse
 * movement and frame time.
 */
#include "foundation/input/InputState.h"

#include "foundation/app/WinMain.h"
#include "foundation/services/FrameTime.h"
#include "foundation/services/SystemCore.h"
#include "platform/keys/KeyCodes.h"
#include "platform/window/MessageQueue.h"

namespace {

void ShowSystemCursor()
{
    if (QSystemCore* core = GetSystemCore())
        core->ShowCursor();
}

void HideSystemCursor()
{
    if (QSystemCore* core = GetSystemCore())
        core->HideCursor();
}

// Keypad code of a direction: 5 + 3*up - 3*down + right - left, 0 for none. Opposite pairs
// cancel out (both flags cleared).
int Direction(std::uint8_t& up, std::uint8_t& down, std::uint8_t& left, std::uint8_t& right)
{
    // The flags are cleared through the references, so for an opposed pair the snapshot's own
    // flags both read 0.
    if (up && down)
        up = down = 0;
    if (left && right)
        left = right = 0;
    // Worked examples: up and right give 5 + 3 + 1 = 9, down and left give 5 - 3 - 1 = 1, and left
    // alone gives 4.
    const int code = 5 + 3 * up - 3 * down + right - left;
    // 5 is the centre key, so no net direction is reported as 0.
    return code == 5 ? 0 : code;
}

// The messages the input devices take from the window.
bool IsInputMessage(const QWindowMessage& message)
{
    switch (message.message) {
    case kMessageSetFocus:
    case kMessageKillFocus:
    case kMessageActivateApp:
    case kMessageKeyDown:
    case kMessageKeyUp:
    case kMessageMouseMove:
    case kMessageLButtonDown:
    case kMessageLButtonUp:
    case kMessageRButtonDown:
    case kMessageRButtonUp:
    case kMessageMButtonDown:
    case kMessageMButtonUp:
    case kMessageMouseWheel:
        return true;
    default:
        return false;
    }
}

} // namespace

QInputState::QInputState() : QInputState(GetMainWindowHandle()) {}

QInputState::QInputState(WindowHandle window)
    : m_Keyboard(std::make_unique<CDirectInput>()), m_Mouse(std::make_unique<CMouseInputEx>(window))
{
    m_KeyMap.AddDevice(m_Keyboard.get());
    m_KeyMap.AddDevice(&m_JoyStick);
    SetDefaultKeys();
}

QInputState::~QInputState()
{
    m_MouseMoves.clear();
    m_Mouse.reset();
}

void QInputState::SetDefaultKeys()
{
    CKeyStateBase* kb = m_Keyboard.get();
    CKeyStateBase* joy = &m_JoyStick;
    m_KeyMap.AddKey(kVKeyEscape, kb, kKeyEscape);
    m_KeyMap.AddKey(kVKeyUp, kb, kKeyNumpad8);
    // Up, Down, Left and Right are each bound to the keypad key, the arrow key and the joystick
    // direction.
    m_KeyMap.AddKey(kVKeyUp, kb, kKeyUp);
    m_KeyMap.AddKey(kVKeyUp, joy, kJoyUp);
    m_KeyMap.AddKey(kVKeyDown, kb, kKeyNumpad2);
    m_KeyMap.AddKey(kVKeyDown, kb, kKeyDown);
    m_KeyMap.AddKey(kVKeyDown, joy, kJoyDown);
    m_KeyMap.AddKey(kVKeyLeft, kb, kKeyNumpad4);
    m_KeyMap.AddKey(kVKeyLeft, kb, kKeyLeft);
    m_KeyMap.AddKey(kVKeyLeft, joy, kJoyLeft);
    m_KeyMap.AddKey(kVKeyRight, kb, kKeyNumpad6);
    m_KeyMap.AddKey(kVKeyRight, kb, kKeyRight);
    m_KeyMap.AddKey(kVKeyRight, joy, kJoyRight);
    m_KeyMap.AddKey(kVKeyDecide, kb, kKeyReturn);
    m_KeyMap.AddKey(kVKeyDecide, kb, kKeyNumpadEnter);
    m_KeyMap.AddKey(kVKeyDecide, kb, kKeyX);
    m_KeyMap.AddKey(kVKeyDecide, joy, kJoyButton0 + 0);
    m_KeyMap.AddKey(kVKeyCancel, kb, kKeySpace);
    m_KeyMap.AddKey(kVKeyCancel, kb, kKeyDecimal);
    m_KeyMap.AddKey(kVKeyCancel, kb, kKeyZ);
    m_KeyMap.AddKey(kVKeyCancel, joy, kJoyButton0 + 1);
    m_KeyMap.AddKey(kVKeyControl, kb, kKeyLControl);
    m_KeyMap.AddKey(kVKeyControl, kb, kKeyRControl);
    m_KeyMap.AddKey(kVKeyWheelPlus, kb, kKeyTab);
    m_KeyMap.AddKey(kVKeyWheelPlus, kb, kKeyNext);
    m_KeyMap.AddKey(kVKeyWheelPlus, kb, kKeyC);
    m_KeyMap.AddKey(kVKeyWheelPlus, joy, kJoyButton0 + 2);
    m_KeyMap.AddKey(kVKeyWheelMinus, kb, kKeyPrior);
    m_KeyMap.AddKey(kVKeyWheelMinus, kb, kKeyV);
    m_KeyMap.AddKey(kVKeyWheelMinus, joy, kJoyButton0 + 3);
    // F1 to F10 are bound by offset, kVKeyF1 + f to kKeyF1 + f for f from 0 to 9. F11 and F12 are
    // bound on their own.
    for (int f = 0; f < 10; ++f)
        m_KeyMap.AddKey(kVKeyF1 + f, kb, kKeyF1 + f);
    m_KeyMap.AddKey(kVKeyF1 + 10, kb, kKeyF11);
    m_KeyMap.AddKey(kVKeyF12, kb, kKeyF12);
    m_KeyMap.AddKey(kVKeyShift, kb, kKeyLShift);
    m_KeyMap.AddKey(kVKeyShift, kb, kKeyRShift);
}

void QInputState::UpdateFromWaitingInput()
{
    // Each waiting input message reaches its hooks before the polls in Update read the devices.
    while (DispatchWaitingMessage(IsInputMessage)) {
    }
    Update();
}

void QInputState::Update()
{
    // A scripted move lands before the mouse is read.
    StepMouseMove();
    // The key map is polled before any IsPush or IsPress below, and the mouse before its pushed,
    // wheel and position queries.
    m_KeyMap.Poll();
    m_Mouse->Poll();

    // This copy is needed because s is overwritten field by field, while the wheel and mouse-moved
    // checks need last frame's values.
    const QInputSnapshot previous = m_Snapshot;
    QInputSnapshot& s = m_Snapshot;

    const bool decidePush = m_KeyMap.IsPush(kVKeyDecide);
    const bool decideHeld = m_KeyMap.IsPress(kVKeyDecide);
    const bool cancelPush = m_KeyMap.IsPush(kVKeyCancel);
    const bool cancelHeld = m_KeyMap.IsPress(kVKeyCancel);
    // These flags come from the keys alone and are taken before the mouse buttons are mixed in.
    s.m_KeyDecideOrCancelPushed = decidePush || cancelPush;
    s.m_KeyDecideOrCancelHeld = decideHeld || cancelHeld;

    bool leftPushed = false, rightPushed = false;
    m_Mouse->GetPushed(leftPushed, rightPushed);
    s.m_DecidePushed = decidePush || leftPushed;
    s.m_DecideHeld = decideHeld || m_Mouse->IsLeftDown();
    s.m_CancelPushed = cancelPush || rightPushed;
    s.m_CancelHeld = cancelHeld || m_Mouse->IsRightDown();

    // Wheel keys outrank the mouse wheel. Plus held gives 1, Minus held gives -1, and both held
    // give 0; only when the result is 0 is the mouse's wheel taken.
    int raw = (m_KeyMap.IsPress(kVKeyWheelPlus) ? 1 : 0) - (m_KeyMap.IsPress(kVKeyWheelMinus) ? 1 : 0);
    if (raw == 0)
        raw = m_Mouse->TakeWheel();
    // A step is reported only when raw changes to a nonzero value. Holding Plus gives 1 on the
    // first frame and then 0 while raw stays 1; two mouse readings of 1 in a row likewise report
    // once.
    s.m_Wheel = (raw != 0 && raw != previous.m_RawWheel) ? raw : 0;
    s.m_RawWheel = raw;

    m_Mouse->GetPos(s.m_MouseX, s.m_MouseY);
    // The first Update compares against the initial 0, 0, so a cursor anywhere else reads as
    // moved.
    s.m_MouseMoved = s.m_MouseX != previous.m_MouseX || s.m_MouseY != previous.m_MouseY;
    UpdateCursorAutoHide(s.m_MouseMoved != 0);

    s.m_UpPushed = m_KeyMap.IsPush(kVKeyUp);
    s.m_DownPushed = m_KeyMap.IsPush(kVKeyDown);
    s.m_LeftPushed = m_KeyMap.IsPush(kVKeyLeft);
    s.m_RightPushed = m_KeyMap.IsPush(kVKeyRight);
    s.m_PushedDirection = Direction(s.m_UpPushed, s.m_DownPushed, s.m_LeftPushed, s.m_RightPushed);
    s.m_UpHeld = m_KeyMap.IsPress(kVKeyUp);
    s.m_DownHeld = m_KeyMap.IsPress(kVKeyDown);
    s.m_LeftHeld = m_KeyMap.IsPress(kVKeyLeft);
    s.m_RightHeld = m_KeyMap.IsPress(kVKeyRight);
    s.m_HeldDirection = Direction(s.m_UpHeld, s.m_DownHeld, s.m_LeftHeld, s.m_RightHeld);

    m_ControlDown = m_KeyMap.IsPress(kVKeyControl);
    m_EscapeDown = m_KeyMap.IsPress(kVKeyEscape);
    // 12 appears only on the frame F12 is pushed while Shift is held, so holding both keys gives
    // it once.
    m_SystemKeyCode = (m_KeyMap.IsPress(kVKeyShift) && m_KeyMap.IsPush(kVKeyF12)) ? 12 : 0;
    m_Current = &m_Snapshot;
}

void QInputState::UpdateCursorAutoHide(bool moved)
{
    if (!m_CursorAutoHide)
        return;
    if (moved) {
        // The cursor is shown only when the countdown has run out (it was hidden); then the 2000
        // ms delay restarts.
        if (m_HideCountdown <= 0)
            ShowSystemCursor();
        m_HideCountdown = kCursorHideDelay;
    } else if (m_HideCountdown > 0) {
        // Counts down by the frame time: with 16 ms frames the cursor hides after 125 frames
        // without movement.
        m_HideCountdown -= GetFrameTime();
        if (m_HideCountdown <= 0)
            HideSystemCursor();
    }
}

void QInputState::GetMousePos(int& x, int& y) const
{
    x = m_Snapshot.m_MouseX;
    y = m_Snapshot.m_MouseY;
}

void QInputState::GetMousePosCur(int& x, int& y) const
{
    x = m_Current->m_MouseX;
    y = m_Current->m_MouseY;
}

void QInputState::SetMousePos(int x, int y) { m_Mouse->SetPos(x, y); }

void QInputState::EnableCursorAutoHide()
{
    if (m_CursorAutoHide)
        return;
    m_CursorAutoHide = true;
    // A countdown of 0 matches the hidden state, so the next move shows the cursor.
    m_HideCountdown = 0;
    HideSystemCursor();
}

void QInputState::DisableCursorAutoHide()
{
    if (!m_CursorAutoHide)
        return;
    m_CursorAutoHide = false;
    // The countdown is zeroed so that enabling again starts from the hidden state.
    m_HideCountdown = 0;
    ShowSystemCursor();
}

void QInputState::MoveMouse(int x, int y, int speed, int easingFrames)
{
    int startX = 0, startY = 0;
    // The move starts from the mouse device's position at the time of the call.
    m_Mouse->GetPos(startX, startY);
    // Moves queue up, and each one runs after the one before it has ended.
    m_MouseMoves.push_back(MakeMouseMove(startX, startY, x, y, speed, easingFrames));
}

void QInputState::StepMouseMove()
{
    if (m_MouseMoves.empty())
        return;
    int x = 0, y = 0;
    // This calls the global StepMouseMove, not this member. False means the front move is done: it
    // is dropped without moving the cursor this frame, and the next move starts on the following
    // Update.
    if (::StepMouseMove(m_MouseMoves.front(), x, y))
        m_Mouse->SetPos(x, y);
    else
        m_MouseMoves.pop_front();
}
