/*
 * Drains the calling thread's queue while a modal box is open. It dispatches only null, focus,
 * activation and engine messages, and holds the rest in m_Held until destruction reposts them in
 * arrival order.
 */
#include "foundation/app/ModalMessagePump.h"

#include "foundation/app/IdleHandler.h"
#include "platform/window/MessageQueue.h"

CModalMessagePump::~CModalMessagePump()
{
    for (const QWindowMessage& message : m_Held) {
        if (message.window)
            PostWindowMessage(message.window, message.message, message.wParam, message.lParam);
        else if (message.message == kMessageQuit)
            PostQuitMessage(static_cast<int>(message.wParam));
    }
}

bool CModalMessagePump::IsDispatchedDuringModal(const QWindowMessage& message)
{
    if (!message.window)
        return false; // the quit of the thread
    switch (message.message) {
    case kMessageNull:
    case kMessageSetFocus:
    case kMessageKillFocus:
    case kMessageActivateApp:
        return true;
    default:
        // The engine's own messages (the players' end notices); the quit request and the
        // window's end are no such.
        return message.message >= kMessageUser && message.message != kMessageQuitRequest &&
               message.message != kMessageWindowGone;
    }
}

void CModalMessagePump::Turn()
{
    QWindowMessage message;
    // Each turn empties the whole queue before the idle handlers run.
    while (PeekWindowMessage(message)) {
        if (IsDispatchedDuringModal(message))
            DispatchWindowMessage(message);
        else
            m_Held.push_back(message);
    }
    RunIdleHandlers();
}
