#include "platform/runtime/WatchedWork.h"

#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <system_error>  // <chrono> itself does not compile under CP932 (its "µs")
#include <thread>

#include "platform/runtime/ThreadEndCheck.h"

namespace {

struct CWatchedJob {
    std::mutex lock;
    std::condition_variable doneSignal;
    bool done = false;
    bool left = false;     // its caller stopped waiting
    bool lowered = false;  // its thread runs at the lowest priority since
    pid_t thread = 0;      // the kernel's id of the thread running it, once it runs
    std::stop_source stop;
    std::unique_ptr<IWatchedWork> work;
};

// The lowest CPU priority an unprivileged thread can take, and cannot take back: a thread whose
// work was given up runs it there and ends with it.
void LowerToIdlePriority(pid_t thread)
{
    if (thread != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(thread), kLeftWorkNice);
}

// Threads that run watched work, kept a while for the next (a movie asks every frame).
class CWatchPool {
public:
    // Never destroyed: work left running may outlive main.
    static CWatchPool& Get()
    {
        static CWatchPool* pool = new CWatchPool;
        return *pool;
    }

    // False when no thread is idle and none can be made (a process limit): the job is not queued.
    bool Submit(const std::shared_ptr<CWatchedJob>& job)
    {
        std::lock_guard guard(m_Lock);
        m_Queue.push_back(job);
        if (m_Idle > static_cast<int>(m_Queue.size()) - 1) {
            m_JobSignal.notify_one();
            return true;
        }
        try {
            std::thread(&CWatchPool::ThreadMain, this).detach();
        } catch (const std::system_error&) {
            m_Queue.pop_back();
            return false;
        }
        return true;
    }

    // Counts one more piece of work left running, unless kMostLeftWork already are and
    // `always` is false.
    bool NoteLeft(bool always)
    {
        std::lock_guard guard(m_Lock);
        if (!always && m_Left >= kMostLeftWork)
            return false;
        ++m_Left;
        return true;
    }

    int Left()
    {
        std::lock_guard guard(m_Lock);
        return m_Left;
    }

private:
    // An idle thread ends after this long without work.
    static constexpr int kIdleSeconds = 30;

    void ThreadMain()
    {
        std::unique_lock guard(m_Lock);
        for (;;) {
            ++m_Idle;
            const bool got = m_JobSignal.wait_for(guard, std::chrono::seconds(kIdleSeconds),
                                                  [this] { return !m_Queue.empty(); });
            --m_Idle;
            if (!got)
                return;
            std::shared_ptr<CWatchedJob> job = std::move(m_Queue.front());
            m_Queue.pop_front();
            guard.unlock();
            const CEnded ended = Run(*job);
            job.reset();
            guard.lock();
            if (ended.left)
                --m_Left;
            if (ended.lowered)
                return;  // no further work runs at the lowest priority
        }
    }

    // Whether the job's caller had stopped waiting by the time it returned, and whether its
    // thread was lowered.
    struct CEnded {
        bool left = false;
        bool lowered = false;
    };
    static CEnded Run(CWatchedJob& job)
    {
        {
            std::lock_guard guard(job.lock);
            job.thread = gettid();
        }
        // The job outlives the check, which is put back before Run returns.
        std::function<bool()> previous = SetThreadEndCheck([&job] { return job.stop.stop_requested(); });
        job.work->Run(job.stop.get_token());
        // What the work holds goes here, on its own thread, before its caller goes on.
        job.work.reset();
        SetThreadEndCheck(std::move(previous));
        std::lock_guard guard(job.lock);
        job.done = true;
        job.doneSignal.notify_all();
        return {job.left, job.lowered};
    }

    std::mutex m_Lock;
    std::condition_variable m_JobSignal;
    std::deque<std::shared_ptr<CWatchedJob>> m_Queue;
    int m_Idle = 0;
    int m_Left = 0;
};

// Waits for the job, asking the end check (and the give-up test, when there is one) at every
// look; the first that says yes is in *ended or *gaveUp. True when the job is done.
bool WaitLooking(CWatchedJob& job, std::unique_lock<std::mutex>& guard, const std::function<bool()>& giveUp,
                 bool* ended, bool* gaveUp)
{
    const auto done = [&job] { return job.done; };
    for (;;) {
        if (job.doneSignal.wait_for(guard, std::chrono::milliseconds(kWatchLookMs), done))
            return true;
        // The look may take a while (a question box): the work goes on meanwhile.
        guard.unlock();
        *ended = IsThreadEndAsked();
        *gaveUp = !*ended && giveUp && giveUp();
        guard.lock();
        if (*ended || *gaveUp)
            return job.done;
    }
}

// Runs the work on the calling thread, when no thread could be made for it: a picture, a movie or
// a sound still plays, only without the wait's looks. What the work asks of its end check is the
// caller's own (on the game's thread the end watch, which keeps the window answering), and an end
// it hears stops it as it would on a thread of its own. True unless it was stopped.
bool RunOnCallersThread(CWatchedJob& job)
{
    std::function<bool()> callers = SetThreadEndCheck({});
    SetThreadEndCheck([&job, &callers] {
        if (!job.stop.stop_requested() && callers && callers())
            job.stop.request_stop();
        return job.stop.stop_requested();
    });
    job.work->Run(job.stop.get_token());
    job.work.reset();
    SetThreadEndCheck(std::move(callers));
    return !job.stop.stop_requested();
}

// Past kMostLeftWork, a caller that gave its work up (its stop asked) waits until the work returns
// or a piece left earlier ends, whose place it then takes; an end always leaves the work at once.
// True when the work is counted as left; false when it returned meanwhile. The job's lock is held
// from the last look at its end to the count, so the work cannot end between them unseen.
bool TakeLeftPlace(CWatchPool& pool, CWatchedJob& job, std::unique_lock<std::mutex>& guard, bool* ended)
{
    while (!pool.NoteLeft(*ended)) {
        if (job.doneSignal.wait_for(guard, std::chrono::milliseconds(kWatchLookMs), [&job] { return job.done; }))
            return false;
        guard.unlock();
        *ended = IsThreadEndAsked();
        guard.lock();
        if (job.done)
            return false;
    }
    return true;
}

} // namespace

bool RunWatchedWork(std::unique_ptr<IWatchedWork> work, const WatchedWait& wait)
{
    auto job = std::make_shared<CWatchedJob>();
    job->work = std::move(work);
    CWatchPool& pool = CWatchPool::Get();
    if (!pool.Submit(job))
        return RunOnCallersThread(*job);
    std::unique_lock guard(job->lock);
    bool ended = false;
    bool gaveUp = false;
    if (WaitLooking(*job, guard, wait.giveUp, &ended, &gaveUp))
        return true;
    job->stop.request_stop();
    if (job->doneSignal.wait_for(guard, std::chrono::milliseconds(kWatchStopGraceMs), [&job] { return job->done; }))
        return false;
    // A give-up leaves the work only while few are left, so left work never holds more than
    // kMostLeftWork pieces' memory. An end never waits: the play is ending.
    if (!TakeLeftPlace(pool, *job, guard, &ended))
        return false;
    job->left = true;
    // Given up while the play goes on, the work yields to the game. At an end the process goes
    // in a moment: lowered then, work holding a lock the end needs (the allocator's) would hold
    // the end up on a busy machine. The job's thread lives until it has taken the lock to mark
    // the job done.
    if (!ended) {
        LowerToIdlePriority(job->thread);
        job->lowered = true;
    }
    return false;
}

int CountLeftWork()
{
    return CWatchPool::Get().Left();
}

int EndAheadOfLeftWork(int status)
{
    if (CountLeftWork() == 0)
        return status;
    std::fflush(nullptr);
    std::_Exit(status);
}
