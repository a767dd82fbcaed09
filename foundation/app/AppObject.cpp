#include "foundation/app/AppObject.h"

#include "foundation/app/AppManager.h"
#include "foundation/app/IdleHandler.h"
#include "foundation/app/WinMain.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/WindowSystem.h"

namespace {

// The first application that ran. Written by the primary thread before any other application
// exists; cleared when that application is destroyed.
std::atomic<CAppObject*> g_MainApp{nullptr};

// Publishes a start result when the thread body leaves before MainThread, so Run's wait ends.
struct CStartResultGuard {
    std::atomic<int>& result;
    ~CStartResultGuard()
    {
        int pending = -1;
        result.compare_exchange_strong(pending, 1);
        WakeWaiters();
    }
};

} // namespace

CAppObject::CAppObject() { CAppManager::IncrementLiveCount(); }

CAppObject::~CAppObject()
{
    StopApp();
    CAppObject* self = this;
    g_MainApp.compare_exchange_strong(self, nullptr);
    CAppManager::DecrementLiveCount(m_KeptUntilShutdown);
}

void CAppObject::KeepUntilShutdown()
{
    if (m_KeptUntilShutdown)
        return;
    m_KeptUntilShutdown = true;
    CAppManager::IncrementKeptCount();
}

bool CAppObject::IsMainApp() const { return g_MainApp.load() == this; }

CAppObject* CAppObject::GetMainApp() { return g_MainApp.load(); }

void CAppObject::StopApp()
{
    if (IsRunning()) {
        Invalidate();
        // The thread may be waiting for the primary thread (its window lives there).
        WaitServingPrimary([this] { return !IsRunning(); });
    }
    Stop();
}

int CAppObject::Run()
{
    CAppObject* none = nullptr;
    if (g_MainApp.compare_exchange_strong(none, this) || g_MainApp.load() == this) {
        InitWindowSystem(); // the main application's thread is the primary thread
        return RunHere();
    }
    m_StartResult.store(-1);
    if (Start() != 0)
        return 1;
    WaitServingPrimary([this] { return m_StartResult.load() >= 0; });
    return 0;
}

void CAppObject::ThreadProc()
{
    CStartResultGuard guard{m_StartResult};
    if (OnPreCreate() != 0)
        return;
    CWindowOption option;
    if (SetWindowOptions(option) != 0)
        return;
    if (m_Window.Create(option, nullptr) != 0)
        return;
    // A quit signal that came while the program still started had no window to reach.
    if (IsMainApp() && TakeQuitWaitingForAWindow())
        PostWindowMessage(m_Window.GetHandle(), kMessageQuitRequest, 0, 0);
    if (IsMainApp())
        CAppManager::RunMainWindowHandlers();
    if (OnCreate() != 0)
        return;
    CAppManager::Add(this);
    AddWindowHook(this);

    m_InMainThread.store(true);
    m_StartResult.store(0);
    WakeWaiters();
    MainThread();
    m_InMainThread.store(false);
    WakeWaiters();

    OnDestroy();
    SendWindowMessage(m_Window.GetHandle(), kMessageDestroy, 0, 0);
    RemoveWindowHook(this);
    CAppManager::Remove(this);
    OnMainAppExit();
}

void CAppObject::OnMainAppExit()
{
    if (IsMainApp())
        CAppManager::WaitAllApps();
    CWorkerThread::Invalidate();
}

int CAppObject::SetWindowOptions(CWindowOption& option)
{
    option.m_Caption = "QLS System";
    option.m_ClassName = "DIREVUZOZAREVEV";
    option.m_Width = 640;
    option.m_Height = 480;
    option.m_Style = 0xCA0000u;
    option.m_X = kWindowCentred;
    option.m_Y = kWindowCentred;
    return 0;
}

void CAppObject::MainThread()
{
    while (PumpMessage())
        Wait(20);
}

bool CAppObject::PumpMessage()
{
    QWindowMessage message;
    if (m_WaitMessage.load()) {
        if (GetWindowMessage(message) != 0)
            DispatchWindowMessage(message);
    } else {
        // The whole queue, a quit included (it reaches no window).
        while (PeekWindowMessage(message))
            DispatchWindowMessage(message);
    }
    // Idle handlers belong to the primary thread: only the main application runs them.
    if (IsMainApp())
        RunIdleHandlers();
    // A minimised game stands still until it is restored or activated. A stop request (a
    // signal's quit, Close from elsewhere) also ends the wait, else the game could not end.
    if (m_PauseWhenMinimized.load()) {
        while (m_Window.IsMinimized() && IsValid()) {
            if (GetWindowMessage(message) == 0)
                break;
            DispatchWindowMessage(message);
        }
    }
    return IsValid();
}

std::int32_t CAppObject::OnWindowMessage(WindowHandle, std::uint32_t message, std::uintptr_t, std::intptr_t)
{
    switch (message) {
    case kMessageDestroy:
        if (IsMainApp())
            PostQuitMessage(0);
        return 0;
    case kMessageClose:
        if (m_CloseConfirmed.load() || OnQueryClose() == 0)
            Invalidate();
        return 1;
    case kMessageQuitRequest:
    case kMessageWindowGone:
        // A signal asks the process to quit, or another program destroyed the window (no box
        // could ask): a confirmed close, so the game still saves.
        m_CloseConfirmed.store(true);
        Invalidate();
        return 1;
    default:
        return 0;
    }
}

int CAppObject::Close()
{
    m_CloseConfirmed.store(true);
    return static_cast<int>(SendWindowMessage(m_Window.GetHandle(), kMessageClose, 0, 0));
}

void CAppObject::Invalidate()
{
    if (WindowHandle window = m_Window.GetHandle()) {
        if (m_WaitMessage.load())
            PostWindowMessage(window, kMessageClose, 0, 0);
        else if (m_PauseWhenMinimized.load())
            PostWindowMessage(window, kMessageNull, 0, 0); // wakes the minimised wait
    }
    CWorkerThread::Invalidate();
}
