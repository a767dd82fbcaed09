// The worker thread base: a std::thread plus an auto-reset stop event.
#include "foundation/threads/WorkerThread.h"

#include <system_error>  // <chrono> itself does not compile under CP932 (its "µs")

#include "platform/runtime/ThreadEndCheck.h"

CWorkerThread::~CWorkerThread()
{
    CWorkerThread::Stop();
}

int CWorkerThread::Start()
{
    Stop();
    // Prepared here, not on the new thread, so a Stop right after Start is never lost.
    OnStart();
    try {
        m_Thread = std::thread(&CWorkerThread::ThreadEntry, this);
    } catch (const std::system_error&) {
        OnEnd();
        return 1;
    }
    return 0;
}

void CWorkerThread::ThreadEntry()
{
    // Long work in the platform layer (a media file read) stops when the thread is stopped.
    SetThreadEndCheck([this] { return !m_Valid.load(); });
    ThreadProc();
    OnEnd();
}

int CWorkerThread::Stop()
{
    Invalidate();
    if (!m_Thread.joinable())
        return 0;
    if (m_Thread.get_id() == std::this_thread::get_id()) {
        m_Thread.detach();  // a thread cannot wait for itself
        return 1;
    }
    m_Thread.join();
    return 0;
}

int CWorkerThread::RunHere()
{
    OnStart();
    ThreadProc();
    OnEnd();
    return 0;
}

void CWorkerThread::Invalidate()
{
    m_Valid.store(false);
    std::lock_guard lock(m_EventLock);
    if (m_EventPresent) {
        m_EventSet = true;
        m_EventSignal.notify_one();
    }
}

int CWorkerThread::Wait(std::uint32_t ms)
{
    std::unique_lock lock(m_EventLock);
    if (!m_EventPresent)
        return -1;
    auto signalled = [this] { return m_EventSet; };
    if (ms == kInfinite)
        m_EventSignal.wait(lock, signalled);
    else if (!m_EventSignal.wait_for(lock, std::chrono::milliseconds(ms), signalled))
        return 0;
    m_EventSet = false;  // auto-reset: one signal wakes one wait
    return 1;
}

bool CWorkerThread::OnStart()
{
    OnEnd();  // closes a stale event
    {
        std::lock_guard lock(m_EventLock);
        m_EventPresent = true;
        m_EventSet = false;
    }
    m_Running.store(true);
    m_Valid.store(true);
    return true;
}

void CWorkerThread::OnEnd()
{
    {
        std::lock_guard lock(m_EventLock);
        m_EventPresent = false;
        m_EventSet = false;
    }
    m_Running.store(false);
}
