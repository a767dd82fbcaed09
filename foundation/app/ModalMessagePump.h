#pragma once
// The main application's side of a modal dialog's nested loop. While a dialog is open no game
// frame runs, but the window's own business goes on: Turn dispatches the queued messages that
// are no input and no request to the game (focus and activation changes, the players' end
// notices and the engine's other own messages) and runs the idle handlers (the volume fades).
// Input, close and quit requests (the window's end too), size changes and menu commands wait:
// they are posted again, in their order, when the pump ends, so the game gets no input from the
// dialog's time but a key or button released meanwhile is still seen released. Primary thread.
#include "platform/window/WindowMessage.h"

#include <vector>

class CModalMessagePump {
public:
    CModalMessagePump() = default;
    // Posts the held messages back to their queue.
    ~CModalMessagePump();
    CModalMessagePump(const CModalMessagePump&) = delete;
    CModalMessagePump& operator=(const CModalMessagePump&) = delete;

    // One turn: the calling thread's queue drained, then the idle handlers.
    void Turn();

    // True for the messages Turn dispatches at once.
    static bool IsDispatchedDuringModal(const QWindowMessage& message);

private:
    std::vector<QWindowMessage> m_Held;
};
