#pragma once
// The player's input on a window of the test's own: an input state on it installed as the
// player's between Open() and Close(), and key events pushed to the window that reach it.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/input/InputState.h"
#include "foundation/services/InputService.h"
#include "platform/input/InputInjection.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/PlatformWindow.h"
#include "platform/window/WindowSystem.h"

class CWindowKeys {
public:
    // From a fixture's SetUp.
    void Open()
    {
        ASSERT_TRUE(InitWindowSystem()) << GetWindowSystemError();
        m_Window = CreatePlatformWindow(CPlatformWindowDesc{});
        m_Input = std::make_unique<QInputState>(m_Window.get());
        m_Previous = SetInputState(m_Input.get());
    }
    // From the fixture's TearDown, before the scene goes.
    void Close() { SetInputState(m_Previous); }

    void Push(int key, bool down) { PushKeyEvent(m_Window.get(), key, down); }
    // The window's waiting key events reach the keyboard, as the game's pump delivers them.
    void DeliverToKeyboard()
    {
        QWindowMessage message;
        while (PeekWindowMessage(message))
            if (message.window == m_Window.get())
                m_Input->GetKeyboard().OnMessage(message.window, message.message, message.wParam, message.lParam);
    }
    // Then the input state takes its frame.
    void Deliver()
    {
        DeliverToKeyboard();
        m_Input->Update();
    }

    QInputState& Input() { return *m_Input; }

private:
    std::unique_ptr<IPlatformWindow> m_Window;
    std::unique_ptr<QInputState> m_Input;
    QInputState* m_Previous = nullptr;
};
