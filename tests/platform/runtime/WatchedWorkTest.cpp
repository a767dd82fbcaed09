// Work that cannot ask whether to end runs on a thread of its own while its caller keeps asking:
// the caller hears its end however long the work would take, the work is told to stop, and work
// that does not listen is left to itself with its result dropped.
#include "platform/runtime/WatchedWork.h"
#include "support/ScopedThreadEndCheck.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A gate the test opens: work blocked on it ignores every stop.
class CGate {
public:
    void Open()
    {
        std::lock_guard guard(m_Lock);
        m_Open = true;
        m_Signal.notify_all();
    }
    void Pass()
    {
        std::unique_lock guard(m_Lock);
        m_Signal.wait(guard, [this] { return m_Open; });
    }
    // Passes when the gate opens or after the time, whichever comes first.
    void PassWithin(std::chrono::seconds most)
    {
        std::unique_lock guard(m_Lock);
        m_Signal.wait_for(guard, most, [this] { return m_Open; });
    }

private:
    std::mutex m_Lock;
    std::condition_variable m_Signal;
    bool m_Open = false;
};

// A gate shared with the work blocked on it, opened at the end of the test's scope whatever
// the test found, so that no work is blocked for good.
class CSharedGate {
public:
    ~CSharedGate() { Open(); }
    void Open() { m_Gate->Open(); }
    // What a work captures: the gate lives as long as the work.
    std::shared_ptr<CGate> operator*() const { return m_Gate; }

private:
    std::shared_ptr<CGate> m_Gate = std::make_shared<CGate>();
};

// Waits (a few seconds at most) until no work is left running.
bool NoWorkLeftSoon()
{
    for (int i = 0; i < 500 && CountLeftWork() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return CountLeftWork() == 0;
}

} // namespace

TEST(WatchedWork, WorkRunsOnAThreadOfItsOwnAndItsResultComesBack)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::optional<int> result = RunWatched([caller](std::stop_token) {
        return std::this_thread::get_id() == caller ? -1 : 42;
    });
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, 42);
    // Without an end check on the caller the work is never stopped.
    std::optional<bool> stopped = RunWatched([](std::stop_token stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(3 * kWatchLookMs));
        return stop.stop_requested() || IsThreadEndAsked();
    });
    ASSERT_TRUE(stopped.has_value());
    EXPECT_FALSE(*stopped);
}

TEST(WatchedWork, TheCallerKeepsAskingWhileTheWorkRuns)
{
    CScopedThreadEndCheck never(0);
    ASSERT_TRUE(RunWatched([](std::stop_token) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * kWatchLookMs));
        return 0;
    }));
    // One look every kWatchLookMs: a busy machine may lose many, never most.
    EXPECT_GE(never.Looks(), 5);
}

TEST(WatchedWork, AnEndStopsWorkThatListensAndDropsItsResult)
{
    // Each way the work may listen: its token, or its thread's end check (as a read does).
    for (bool byToken : {true, false}) {
        SCOPED_TRACE(byToken ? "token" : "end check");
        std::atomic<bool> heard{false};
        CScopedThreadEndCheck endAtThirdLook(3);
        const auto began = std::chrono::steady_clock::now();
        std::optional<int> result = RunWatched([&heard, byToken](std::stop_token stop) {
            // Ten minutes unless told to stop.
            for (int i = 0; i < 600000; ++i) {
                if (byToken ? stop.stop_requested() : IsThreadEndAsked()) {
                    heard = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return 1;
        });
        EXPECT_FALSE(result.has_value());
        EXPECT_TRUE(heard.load());
        EXPECT_EQ(endAtThirdLook.Looks(), 3);
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(30));
        // It returned within the grace: nothing is left running.
        EXPECT_EQ(CountLeftWork(), 0);
    }
}

TEST(WatchedWork, WorkThatDoesNotListenIsLeftAndWhatItHoldsGoesWithItsEnd)
{
    CGate gate;
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> watch = held;
    std::promise<std::thread::id> freedOn;
    struct CFreeNote {
        explicit CFreeNote(std::promise<std::thread::id>* freed) : freed(freed) {}
        ~CFreeNote() { freed->set_value(std::this_thread::get_id()); }
        std::promise<std::thread::id>* freed;
    };
    auto note = std::make_shared<CFreeNote>(&freedOn);
    {
        CScopedThreadEndCheck endAtOnce(1);
        std::optional<int> result = RunWatched([&gate, held = std::move(held), note = std::move(note)](std::stop_token) {
            gate.Pass();
            return *held;
        });
        EXPECT_FALSE(result.has_value());
    }
    EXPECT_EQ(CountLeftWork(), 1);
    EXPECT_FALSE(watch.expired());
    gate.Open();
    std::future<std::thread::id> freed = freedOn.get_future();
    ASSERT_EQ(freed.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_NE(freed.get(), std::this_thread::get_id());
    EXPECT_TRUE(NoWorkLeftSoon());
    EXPECT_TRUE(watch.expired());
}

TEST(WatchedWork, AGiveUpStopsTheWaitAsAnEndDoes)
{
    int asked = 0;
    WatchedWait wait;
    wait.giveUp = [&asked] { return ++asked >= 2; };
    std::atomic<bool> heard{false};
    const auto began = std::chrono::steady_clock::now();
    std::optional<int> result = RunWatched(
        [&heard](std::stop_token stop) {
            // Half a minute unless told to stop.
            for (int i = 0; i < 30000 && !stop.stop_requested(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            heard = stop.stop_requested();
            return 1;
        },
        wait);
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(heard.load());
    EXPECT_EQ(asked, 2);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
}

// The nice value of a thread of this process (its kernel id).
int NiceOf(pid_t thread)
{
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
    return errno == 0 ? nice : -100;
}

TEST(WatchedWork, WorkLeftRunningNeverKeepsLaterWorkFromRunning)
{
    // As much work as give-ups may leave, and two pieces more left by ends, each blocked until the
    // gate opens: later work still runs, at the caller's priority. Work given up runs at the
    // lowest; work left at an end keeps its priority (the process is ending, and lowered work
    // that holds a lock the end needs would hold the end up).
    CSharedGate gate;
    const int caller = NiceOf(gettid());
    ASSERT_LT(caller, kLeftWorkNice);
    WatchedWait giveUpAtOnce;
    giveUpAtOnce.giveUp = [] { return true; };
    std::vector<pid_t> givenUp(kMostLeftWork);
    std::vector<pid_t> leftAtAnEnd(2);
    const auto leave = [&gate](pid_t& thread, const WatchedWait& wait) {
        auto ran = std::make_shared<std::atomic<pid_t>>(0);
        EXPECT_FALSE(RunWatched(
            [blocked = *gate, ran](std::stop_token) {
                *ran = gettid();
                blocked->Pass();
                return 0;
            },
            wait));
        thread = *ran;
    };
    for (pid_t& thread : givenUp)
        leave(thread, giveUpAtOnce);
    for (pid_t& thread : leftAtAnEnd) {
        CScopedThreadEndCheck endAtOnce(1);
        leave(thread, {});
    }
    EXPECT_EQ(CountLeftWork(), kMostLeftWork + 2);
    for (const pid_t thread : givenUp)
        EXPECT_EQ(NiceOf(thread), kLeftWorkNice);
    for (const pid_t thread : leftAtAnEnd)
        EXPECT_EQ(NiceOf(thread), caller);
    for (int i = 0; i < 3; ++i) {
        std::optional<int> nice = RunWatched([](std::stop_token) { return NiceOf(gettid()); });
        EXPECT_EQ(nice.value_or(-100), caller);
    }
    gate.Open();
    EXPECT_TRUE(NoWorkLeftSoon());
    // The threads that ran given-up work are gone: none is lent out again at the lowest priority.
    for (int i = 0; i < 2 * kMostLeftWork; ++i) {
        std::optional<int> nice = RunWatched([](std::stop_token) { return NiceOf(gettid()); });
        EXPECT_EQ(nice.value_or(-100), caller);
    }
}

TEST(WatchedWork, PastTheMostLeftAGiveUpWaitsForItsWork)
{
    // kMostLeftWork pieces given up are left; the next piece given up is waited for until it
    // returns, so left work never holds more memory than that many.
    CSharedGate gate;
    WatchedWait giveUpAtOnce;
    giveUpAtOnce.giveUp = [] { return true; };
    for (int i = 0; i < kMostLeftWork; ++i)
        EXPECT_FALSE(RunWatched(
            [blocked = *gate](std::stop_token) {
                blocked->Pass();
                return 0;
            },
            giveUpAtOnce));
    EXPECT_EQ(CountLeftWork(), kMostLeftWork);
    CSharedGate last;
    auto lastOpened = std::make_shared<std::atomic<bool>>(false);
    std::thread opener([&last, lastOpened] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * kWatchStopGraceMs));
        *lastOpened = true;
        last.Open();
    });
    auto returned = std::make_shared<std::atomic<bool>>(false);
    EXPECT_FALSE(RunWatched(
        [blocked = *last, lastOpened, returned](std::stop_token) {
            blocked->Pass();
            *returned = true;
            return 0;
        },
        giveUpAtOnce));
    const bool wentOnEarly = !*lastOpened;
    opener.join();
    EXPECT_FALSE(wentOnEarly) << "the caller went on while its work ran";
    EXPECT_EQ(CountLeftWork(), kMostLeftWork);
    // An end does not wait: the play is ending.
    CSharedGate third;
    const auto ending = std::chrono::steady_clock::now();
    {
        CScopedThreadEndCheck endAtOnce(1);
        EXPECT_FALSE(RunWatched([blocked = *third](std::stop_token) {
            blocked->PassWithin(std::chrono::seconds(10));
            return 0;
        }));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - ending, std::chrono::seconds(5));
    EXPECT_EQ(CountLeftWork(), kMostLeftWork + 1);
    third.Open();
    gate.Open();
    EXPECT_TRUE(NoWorkLeftSoon());
}
