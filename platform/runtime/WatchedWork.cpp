#include "platform/runtime/WatchedWork.h"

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
    bool left = false;  // its caller stopped waiting
    std::stop_source stop;
    std::unique_ptr<IWatchedWork> work;
};

// Threads that run watched work, kept a while for the next (a movie asks every frame).
class CWatchPool {
public:
    // Never destroyed: work left running may outlive main.
    static CWatchPool& Get()
    {
        static CWatchPool* pool = new CWatchPool;
        return *pool;
    }

    bool Submit(const std::shared_ptr<CWatchedJob>& job)
    {
        std::lock_guard guard(m_Lock);
        if (m_Left >= kMostLeftWork)
            return false;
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

    void NoteLeft(int change)
    {
        std::lock_guard guard(m_Lock);
        m_Left += change;
    }

    int Left()
    {
        std::lock_guard guard(m_Lock);
        return m_Left > 0 ? m_Left : 0;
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
            const bool left = Run(*job);
            job.reset();
            guard.lock();
            if (left)
                --m_Left;
        }
    }

    // Whether the job's caller had stopped waiting by the time it returned.
    static bool Run(CWatchedJob& job)
    {
        // The job outlives the check, which is put back before Run returns.
        std::function<bool()> previous = SetThreadEndCheck([&job] { return job.stop.stop_requested(); });
        job.work->Run(job.stop.get_token());
        // What the work holds goes here, on its own thread, before its caller goes on.
        job.work.reset();
        SetThreadEndCheck(std::move(previous));
        std::lock_guard guard(job.lock);
        job.done = true;
        job.doneSignal.notify_all();
        return job.left;
    }

    std::mutex m_Lock;
    std::condition_variable m_JobSignal;
    std::deque<std::shared_ptr<CWatchedJob>> m_Queue;
    int m_Idle = 0;
    int m_Left = 0;
};

} // namespace

bool RunWatchedWork(std::unique_ptr<IWatchedWork> work, const WatchedWait& wait)
{
    auto job = std::make_shared<CWatchedJob>();
    job->work = std::move(work);
    CWatchPool& pool = CWatchPool::Get();
    if (!pool.Submit(job))
        return false;
    std::unique_lock guard(job->lock);
    const auto done = [&job] { return job->done; };
    for (;;) {
        if (job->doneSignal.wait_for(guard, std::chrono::milliseconds(kWatchLookMs), done))
            return true;
        // The look may take a while (a question box): the work goes on meanwhile.
        guard.unlock();
        const bool stop = IsThreadEndAsked() || (wait.giveUp && wait.giveUp());
        guard.lock();
        if (stop)
            break;
    }
    job->stop.request_stop();
    if (job->doneSignal.wait_for(guard, std::chrono::milliseconds(kWatchStopGraceMs), done))
        return false;
    job->left = true;
    guard.unlock();
    pool.NoteLeft(+1);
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
