#pragma once
// The game's view of the player's input. Update, once per frame before anything reads it,
// polls keyboard, joystick and mouse and condenses them into one snapshot; every getter of
// that frame reads the snapshot. It also hides an idle cursor and runs scripted cursor moves.
#include "foundation/input/DirectInput.h"
#include "foundation/input/InputSnapshot.h"
#include "foundation/input/JoyStick.h"
#include "foundation/input/MouseInputEx.h"
#include "foundation/input/MouseMove.h"
#include "foundation/input/VirtualKeyMap.h"

#include <deque>
#include <memory>

class QInputState {
public:
    // Builds the devices and the default key bindings (after the game window exists). The
    // keyboard and the mouse hook the calling thread's application window; window (its main
    // window by default) is the one the mouse measures and moves the cursor in.
    QInputState();
    explicit QInputState(WindowHandle window);
    ~QInputState();
    QInputState(const QInputState&) = delete;
    QInputState& operator=(const QInputState&) = delete;

    void Update();
    // Update in the middle of a frame that waits long (a movie's open): the input messages that
    // wait in the thread's queue (keys, mouse, focus) reach their hooks first, in their order, as
    // the next pump would hand them over; the queue's other messages wait for that pump.
    void UpdateFromWaitingInput();

    bool IsDecidePushed() const { return m_Snapshot.m_DecidePushed != 0; }
    bool IsDecidePushedCur() const { return m_Current->m_DecidePushed != 0; }
    bool IsCancelPushed() const { return m_Snapshot.m_CancelPushed != 0; }
    bool IsCancelPushedCur() const { return m_Current->m_CancelPushed != 0; }
    int GetWheel() const { return m_Snapshot.m_Wheel; }
    bool IsMouseMovedCur() const { return m_Current->m_MouseMoved != 0; }
    void GetMousePos(int& x, int& y) const;
    void GetMousePosCur(int& x, int& y) const;
    int GetPushedDirectionCur() const { return m_Current->m_PushedDirection; }
    bool IsControlDown() const { return m_ControlDown != 0; }
    bool IsEscapeDown() const { return m_EscapeDown != 0; }
    // 12 when Shift is held and F12 was pushed this frame, else 0.
    int GetSystemKeyCode() const { return m_SystemKeyCode; }
    // The whole frame's snapshot.
    const QInputSnapshot& GetSnapshot() const { return m_Snapshot; }

    // Moves the cursor (and the snapshot's position) at once.
    void SetMousePos(int x, int y);
    void EnableCursorAutoHide();
    void DisableCursorAutoHide();
    bool IsCursorAutoHide() const { return m_CursorAutoHide; }
    // Queues a cursor move from the current snapshot position to (x, y); see MouseMove.h.
    void MoveMouse(int x, int y, int speed, int easingFrames);
    std::size_t GetMouseMoveCount() const { return m_MouseMoves.size(); }

    CVirtualKeyMap& GetKeyMap() { return m_KeyMap; }
    CDirectInput& GetKeyboard() { return *m_Keyboard; }
    CJoyStick& GetJoyStick() { return m_JoyStick; }
    CMouseInputEx& GetMouse() { return *m_Mouse; }

    // Milliseconds without a mouse move before an auto-hidden cursor hides.
    static constexpr int kCursorHideDelay = 2000;

private:
    void StepMouseMove();
    void SetDefaultKeys();
    void UpdateCursorAutoHide(bool moved);

    QInputSnapshot m_Snapshot;
    QInputSnapshot* m_Current = &m_Snapshot; // the snapshot in effect (the Cur getters)
    std::uint8_t m_ControlDown = 0;
    std::uint8_t m_EscapeDown = 0;
    int m_SystemKeyCode = 0;
    bool m_CursorAutoHide = false;
    int m_HideCountdown = 0; // milliseconds
    // Destroyed in reverse: moves, mouse, key map, joystick, keyboard.
    std::unique_ptr<CDirectInput> m_Keyboard;
    CJoyStick m_JoyStick;
    CVirtualKeyMap m_KeyMap;
    std::unique_ptr<CMouseInputEx> m_Mouse;
    std::deque<QMouseMove> m_MouseMoves;
};
