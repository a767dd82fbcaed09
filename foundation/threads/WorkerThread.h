#pragma once
// The thread base of the runtime. A subclass supplies ThreadProc and sleeps with Wait, so
// Invalidate (from any thread) wakes it at once; ThreadProc should end when IsValid() is
// false. A subclass must call Stop() in its own destructor: the base destructor's Stop runs
// after the subclass part is gone. On the thread, the thread's end check
// (platform/runtime/ThreadEndCheck.h) is the stop: a media file read there ends with it.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class CWorkerThread {
public:
    // Wait(kInfinite) waits without a time limit.
    static constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;

    CWorkerThread() = default;
    virtual ~CWorkerThread();
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    virtual void ThreadProc() = 0;
    // Stop, then prepare the run on the calling thread (fresh event, running and valid) and
    // start a thread running ThreadProc and OnEnd. 0 started; 1 no thread (OnEnd was called).
    virtual int Start();
    // Invalidate, then wait for the thread to end. 0 ok (also when never started).
    // Must not be called from the worker thread itself.
    virtual int Stop();
    // OnStart, ThreadProc and OnEnd on the calling thread; 0.
    virtual int RunHere();
    virtual bool IsRunning() { return m_Running.load(); }
    virtual bool IsValid() { return m_Valid.load(); }
    // Clears the valid flag and signals the stop event (wakes one Wait).
    virtual void Invalidate();
    // Waits on the stop event (auto-reset): 1 signalled, 0 timed out, -1 no event.
    virtual int Wait(std::uint32_t ms);

protected:
    // Fresh non-signalled event, running and valid true; returns true.
    virtual bool OnStart();
    // Marks the event absent and the thread not running; the valid flag stays.
    virtual void OnEnd();

private:
    void ThreadEntry();

    std::atomic<bool> m_Running{false};
    std::atomic<bool> m_Valid{false};
    std::thread m_Thread;
    // The stop event lives as long as the object; "closing" it only marks it absent, so an
    // Invalidate from another thread never touches freed memory.
    std::mutex m_EventLock;
    std::condition_variable m_EventSignal;
    bool m_EventPresent = false;
    bool m_EventSet = false;
};
