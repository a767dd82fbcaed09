// Work that cannot ask whether to end runs on a thread of its own while its caller keeps asking:
// the caller hears its end however long the work would take, the work is told to stop, and work
// that does not listen is left to itself with its result dropped.
#include "platform/runtime/WatchedWork.h"
#include "support/ScopedThreadEndCheck.h"

#include <gtest/gtest.h>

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

private:
    std::mutex m_Lock;
    std::condition_variable m_Signal;
    bool m_Open = false;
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
    std::optional<int> result = RunWatched(
        [&heard](std::stop_token stop) {
            for (int i = 0; i < 600000 && !stop.stop_requested(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            heard = stop.stop_requested();
            return 1;
        },
        wait);
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(heard.load());
    EXPECT_EQ(asked, 2);
}

TEST(WatchedWork, TooMuchWorkLeftRunningRefusesMoreUntilSomeEnds)
{
    CGate gate;
    {
        CScopedThreadEndCheck endAtOnce(1);
        for (int i = 0; i < kMostLeftWork; ++i)
            EXPECT_FALSE(RunWatched([&gate](std::stop_token) {
                gate.Pass();
                return 0;
            }));
    }
    EXPECT_EQ(CountLeftWork(), kMostLeftWork);
    bool ran = false;
    EXPECT_FALSE(RunWatched([&ran](std::stop_token) { return ran = true; }));
    EXPECT_FALSE(ran);
    gate.Open();
    ASSERT_TRUE(NoWorkLeftSoon());
    EXPECT_TRUE(RunWatched([&ran](std::stop_token) { return ran = true; }));
    EXPECT_TRUE(ran);
}
