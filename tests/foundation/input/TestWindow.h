#pragma once
// A headless game window (640x480 picture below a 20-pixel menu band) whose messages the test
// hands to the input hooks, as the window's hook list would.
#include "foundation/window/WindowHook.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/PlatformWindow.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

class CTestWindow {
public:
    static constexpr int kBand = 20;

    CTestWindow()
    {
        EXPECT_TRUE(InitWindowSystem()) << GetWindowSystemError();
        CPlatformWindowDesc desc;
        desc.clientWidth = 640;
        desc.clientHeight = 480;
        desc.topBand = kBand;
        m_Window = CreatePlatformWindow(desc);
        EXPECT_NE(m_Window, nullptr) << GetWindowSystemError();
        Pump({});
    }

    WindowHandle Get() const { return m_Window.get(); }

    // Drains the thread's queue, giving this window's messages to the hooks in order.
    void Pump(std::initializer_list<IWindowHook*> hooks)
    {
        QWindowMessage message;
        while (PeekWindowMessage(message))
            if (message.window == m_Window.get())
                for (IWindowHook* hook : hooks)
                    hook->OnMessage(message.window, message.message, message.wParam, message.lParam);
    }

private:
    std::unique_ptr<IPlatformWindow> m_Window;
};
