// Worker threads: start, stop, the auto-reset stop event and running on the caller.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "foundation/threads/WorkerThread.h"
#include "platform/runtime/ThreadEndCheck.h"

namespace {

// Sleeps on the stop event until invalidated; records where each step ran.
class Sleeper : public CWorkerThread {
public:
    ~Sleeper() override { Stop(); }
    void ThreadProc() override
    {
        procThread = std::this_thread::get_id();
        ++runs;
        while (IsValid())
            Wait(kInfinite);
        ++ends;
    }
    std::atomic<int> runs{0};
    std::atomic<int> ends{0};   // bodies that saw the stop and returned
    std::thread::id procThread;
};

class Counter : public CWorkerThread {
public:
    ~Counter() override { Stop(); }
    void ThreadProc() override { ++runs; }
    bool OnStart() override
    {
        startThread = std::this_thread::get_id();
        return CWorkerThread::OnStart();
    }
    void OnEnd() override
    {
        ++ends;
        CWorkerThread::OnEnd();
    }
    int runs = 0;
    int ends = 0;
    std::thread::id startThread;
};

TEST(WorkerThread, StartThenStopAThousandTimesEnds)
{
    Sleeper worker;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(worker.Start(), 0);
        ASSERT_EQ(worker.Stop(), 0);  // an early Stop is never lost
    }
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_FALSE(worker.IsValid());
    // Every thread ran its body, saw the stop and had ended before its Stop returned.
    EXPECT_EQ(worker.runs.load(), 1000);
    EXPECT_EQ(worker.ends.load(), 1000);
}

TEST(WorkerThread, StartPreparesOnTheCallingThread)
{
    Sleeper worker;
    ASSERT_EQ(worker.Start(), 0);
    EXPECT_TRUE(worker.IsRunning());  // at once, not when the thread gets going
    EXPECT_TRUE(worker.IsValid());
    while (worker.runs.load() == 0)
        std::this_thread::yield();
    EXPECT_NE(worker.procThread, std::this_thread::get_id());
    EXPECT_EQ(worker.Stop(), 0);
    EXPECT_FALSE(worker.IsRunning());
}

TEST(WorkerThread, RunHereRunsEveryStepOnTheCaller)
{
    Counter worker;
    EXPECT_EQ(worker.RunHere(), 0);
    EXPECT_EQ(worker.runs, 1);
    EXPECT_EQ(worker.startThread, std::this_thread::get_id());
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_TRUE(worker.IsValid());  // OnEnd leaves the valid flag
    EXPECT_EQ(worker.Wait(0), -1);  // the event is gone
}

TEST(WorkerThread, StopWithoutStartAndWaitWithoutEvent)
{
    Counter worker;
    EXPECT_EQ(worker.Stop(), 0);
    EXPECT_EQ(worker.Wait(5), -1);
    worker.Invalidate();  // no event: nothing to signal
    EXPECT_FALSE(worker.IsValid());
}

// Drives the stop event by hand: a worker whose thread body returns at once keeps no event,
// so the event is exercised through OnStart on the test thread.
class EventOnly : public CWorkerThread {
public:
    void ThreadProc() override {}
    using CWorkerThread::OnEnd;
    using CWorkerThread::OnStart;
};

TEST(WorkerThread, StopEventResetsItself)
{
    EventOnly worker;
    worker.OnStart();
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(worker.Wait(20), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(19));
    worker.Invalidate();
    EXPECT_EQ(worker.Wait(10000), 1);  // at once
    EXPECT_EQ(worker.Wait(1), 0);      // one signal wakes one wait
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        worker.Invalidate();
    });
    EXPECT_EQ(worker.Wait(CWorkerThread::kInfinite), 1);
    other.join();
    worker.OnEnd();
    EXPECT_EQ(worker.Wait(1), -1);
}

} // namespace

// Long platform work on the thread (a media file read) asks the thread's end check between its
// steps: on a worker it is the stop, which a Stop from another thread turns on.
class BusyReader : public CWorkerThread {
public:
    ~BusyReader() override { Stop(); }
    void ThreadProc() override
    {
        askedAtStart = IsThreadEndAsked();
        started = true;
        while (IsValid() && !IsThreadEndAsked())
            std::this_thread::yield();
        sawTheAsk = IsThreadEndAsked();
    }
    std::atomic<bool> started{false};
    std::atomic<bool> askedAtStart{true};
    std::atomic<bool> sawTheAsk{false};
};

TEST(WorkerThread, OnTheThreadTheEndCheckIsTheStop)
{
    EXPECT_FALSE(IsThreadEndAsked());  // a thread without a check is never asked
    BusyReader worker;
    ASSERT_EQ(worker.Start(), 0);
    while (!worker.started)
        std::this_thread::yield();
    EXPECT_EQ(worker.Stop(), 0);
    EXPECT_FALSE(worker.askedAtStart.load());
    EXPECT_TRUE(worker.sawTheAsk.load());
    EXPECT_FALSE(IsThreadEndAsked());  // nor is the caller by it
}
