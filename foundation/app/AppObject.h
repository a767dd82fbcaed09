#pragma once
// The application object: a thread part, a window, and the hooks the game overrides. The first
// application to Run is the main one and runs on the calling (primary) thread; any further one
// (the debug window) gets its own thread, while its SDL window lives on the primary thread and
// reaches it through marshalled calls.
#include "foundation/threads/WorkerThread.h"
#include "foundation/window/Window.h"
#include "foundation/window/WindowHook.h"
#include "foundation/window/WindowOption.h"

#include <atomic>
#include <cstdint>

class CAppObject : public IWindowHook, public CWorkerThread {
public:
    CAppObject();
    // Stops the thread part (waiting for it) and destroys the window.
    ~CAppObject() override;

    // The application's own window hook.
    std::int32_t OnMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                           std::intptr_t lParam) final
    {
        return OnWindowMessage(window, message, wParam, lParam);
    }

    // kMessageDestroy of the main application posts the quit; kMessageClose invalidates when
    // confirmed or not refused by OnQueryClose (always handled); kMessageQuitRequest and
    // kMessageWindowGone are a confirmed close.
    virtual std::int32_t OnWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                         std::intptr_t lParam);
    // Main application: runs the whole thread body here and returns when it has ended; 0.
    // Any other: starts its thread and returns 0 once the thread is inside MainThread or its
    // body has ended early; 1 when no thread could be started.
    virtual int Run();
    // A confirmed close: sends kMessageClose to the window and returns its result.
    virtual int Close();
    // Default: pump, then wait up to 20 ms on the stop event, while the thread stays valid.
    virtual void MainThread();
    virtual int OnPreCreate() { return 0; }
    // Defaults: caption "QLS System", class "DIREVUZOZAREVEV", 640 x 480, style 0xCA0000, centred.
    virtual int SetWindowOptions(CWindowOption& option);
    virtual int OnCreate() { return 0; }
    virtual void OnDestroy() {}
    // Non-zero refuses an unconfirmed close.
    virtual int OnQueryClose() { return 0; }

    // One pump turn on the application's own thread; true while the thread is valid.
    bool PumpMessage();

    void ThreadProc() override;
    // Stop request: wakes a pump blocked in its message wait, then clears the valid flag.
    void Invalidate() override;

    CWindow& GetWindow() { return m_Window; }
    bool IsInMainThread() const { return m_InMainThread.load(); }
    // True for the main application (the first that ran).
    bool IsMainApp() const;
    // The main application; null before the first Run.
    static CAppObject* GetMainApp();
    // True for an application that lasts until the shutdown (the debug window): the main
    // application's exit does not wait for it, a shutdown handler ends it (CAppManager).
    bool IsKeptUntilShutdown() const { return m_KeptUntilShutdown; }

protected:
    // Stops the thread and waits for it, serving the primary thread's marshalled calls meanwhile.
    // Idempotent. A derived application whose thread uses its own members calls it first in its
    // destructor.
    void StopApp();
    // Marks the application as kept until the shutdown; called by a derived constructor.
    void KeepUntilShutdown();

    CWindow m_Window;
    std::atomic<bool> m_InMainThread{false};
    std::atomic<bool> m_PauseWhenMinimized{false};
    std::atomic<bool> m_CloseConfirmed{false};
    std::atomic<bool> m_WaitMessage{false};
    // -1 while a started thread has not reached MainThread; 0 or more once it did or its body
    // ended early (published on every exit path).
    std::atomic<int> m_StartResult{0};

private:
    void OnMainAppExit();

    bool m_KeptUntilShutdown = false;
};
