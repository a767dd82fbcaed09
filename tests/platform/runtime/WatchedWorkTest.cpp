// Work that cannot ask whether to end runs on a thread of its own while its caller keeps asking:
// the caller hears its end however long the work would take, the work is told to stop, and work
// that does not listen is left to itself with its result dropped.
#include "platform/runtime/WatchedWork.h"
#include "support/ScopedThreadEndCheck.h"

#include <gtest/gtest.h>

#include <grp.h>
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

// How long work blocked on a gate waits at most: a rule broken makes the case fail, never hang.
constexpr auto kMostBlocked = std::chrono::seconds(20);

// A gate the test opens: work blocked on it ignores every stop.
class CGate {
public:
    void Open()
    {
        std::lock_guard guard(m_Lock);
        m_Open = true;
        m_Signal.notify_all();
    }
    // Passes when the gate opens or after the time, whichever comes first.
    void Pass(std::chrono::seconds most = kMostBlocked)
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
            // Five seconds unless told to stop.
            for (int i = 0; i < 5000; ++i) {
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
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(4));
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
            // Five seconds unless told to stop.
            for (int i = 0; i < 5000 && !stop.stop_requested(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            heard = stop.stop_requested();
            return 1;
        },
        wait);
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(heard.load());
    EXPECT_EQ(asked, 2);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(4));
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
    // The pieces left at an end are blocked a few seconds only: an end that waited for its
    // work would hold the case that long, then fail it.
    const auto leave = [&gate](pid_t& thread, const WatchedWait& wait, std::chrono::seconds most) {
        auto ran = std::make_shared<std::atomic<pid_t>>(0);
        EXPECT_FALSE(RunWatched(
            [blocked = *gate, ran, most](std::stop_token) {
                *ran = gettid();
                blocked->Pass(most);
                return 0;
            },
            wait));
        thread = *ran;
    };
    for (pid_t& thread : givenUp)
        leave(thread, giveUpAtOnce, kMostBlocked);
    const auto ending = std::chrono::steady_clock::now();
    for (pid_t& thread : leftAtAnEnd) {
        CScopedThreadEndCheck endAtOnce(1);
        leave(thread, {}, std::chrono::seconds(3));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - ending, std::chrono::seconds(3)) << "an end waited for its work";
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

// Gives up a piece of work blocked on the gate at the caller's first look: false when it was
// left (or the caller ended), true when its caller waited for it to return.
bool GiveUpBlocked(const CSharedGate& gate, std::chrono::seconds most = kMostBlocked)
{
    WatchedWait giveUpAtOnce;
    giveUpAtOnce.giveUp = [] { return true; };
    auto returned = std::make_shared<std::atomic<bool>>(false);
    EXPECT_FALSE(RunWatched(
        [blocked = *gate, returned, most](std::stop_token) {
            blocked->Pass(most);
            *returned = true;
            return 0;
        },
        giveUpAtOnce));
    return *returned;
}

// Opens the gate after the time, on a thread of its own; Opened() tells whether it has.
class CLaterOpener {
public:
    CLaterOpener(CSharedGate& gate, std::chrono::milliseconds after)
        : m_Thread([this, &gate, after] {
              std::this_thread::sleep_for(after);
              m_Opened = true;
              gate.Open();
          })
    {
    }
    ~CLaterOpener() { m_Thread.join(); }
    bool Opened() const { return m_Opened; }

private:
    std::atomic<bool> m_Opened {false};
    std::thread m_Thread;
};

TEST(WatchedWork, PastTheMostLeftAGiveUpWaitsUntilItsWorkOrAPieceLeftEarlierEnds)
{
    // kMostLeftWork pieces given up are left, each blocked on a gate of its own; a give-up past
    // them waits, so left work never holds more memory than that many pieces.
    std::vector<CSharedGate> gates(kMostLeftWork);
    for (const CSharedGate& gate : gates)
        EXPECT_FALSE(GiveUpBlocked(gate));
    ASSERT_EQ(CountLeftWork(), kMostLeftWork);
    const auto wait = std::chrono::milliseconds(10 * kWatchStopGraceMs);
    {
        // Its own work returns: the caller goes on then, not before.
        CSharedGate own;
        const CLaterOpener opener(own, wait);
        EXPECT_TRUE(GiveUpBlocked(own));
        EXPECT_TRUE(opener.Opened()) << "the caller went on while its work ran";
        EXPECT_EQ(CountLeftWork(), kMostLeftWork);
    }
    {
        // A piece left earlier returns: the caller goes on at once, its own work left in that
        // piece's place (its work is blocked five seconds at most: waiting for it fails the case).
        CSharedGate own;
        const auto began = std::chrono::steady_clock::now();
        {
            const CLaterOpener opener(gates[3], wait);
            EXPECT_FALSE(GiveUpBlocked(own, std::chrono::seconds(5))) << "waited for its own work";
            EXPECT_TRUE(opener.Opened()) << "the caller went on while the most were left";
        }
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
        EXPECT_EQ(CountLeftWork(), kMostLeftWork);
        own.Open();
        for (int i = 0; i < 500 && CountLeftWork() == kMostLeftWork; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(CountLeftWork(), kMostLeftWork - 1);
    }
    CSharedGate refill;  // the most are left again
    EXPECT_FALSE(GiveUpBlocked(refill));
    ASSERT_EQ(CountLeftWork(), kMostLeftWork);
    CSharedGate endedOwn[2];
    {
        // An end heard while it waits leaves its work at once.
        const auto began = std::chrono::steady_clock::now();
        WatchedWait giveUpAtOnce;
        giveUpAtOnce.giveUp = [] { return true; };
        CScopedThreadEndCheck endAtSecondLook(2);
        EXPECT_FALSE(RunWatched(
            [blocked = *endedOwn[0]](std::stop_token) {
                blocked->Pass(std::chrono::seconds(5));
                return 0;
            },
            giveUpAtOnce));
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
        EXPECT_EQ(CountLeftWork(), kMostLeftWork + 1);
    }
    {
        // An end never waits: the play is ending.
        const auto began = std::chrono::steady_clock::now();
        CScopedThreadEndCheck endAtOnce(1);
        EXPECT_FALSE(RunWatched([blocked = *endedOwn[1]](std::stop_token) {
            blocked->Pass();
            return 0;
        }));
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
        EXPECT_EQ(CountLeftWork(), kMostLeftWork + 2);
    }
    for (CSharedGate& gate : gates)
        gate.Open();
    refill.Open();
    for (CSharedGate& gate : endedOwn)
        gate.Open();
    EXPECT_TRUE(NoWorkLeftSoon());
}

// Takes away this process's right to make threads, as a process limit does to an ordinary user
// (root is not held to it: the process becomes nobody first). True when no thread can be made.
bool NoThreadCanBeMade()
{
    constexpr uid_t kNobody = 65534;
    if (getuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                          setresuid(kNobody, kNobody, kNobody) != 0))
        return false;
    const rlimit none {0, 0};
    if (setrlimit(RLIMIT_NPROC, &none) != 0)
        return false;
    try {
        std::thread([] {}).join();
        return false;
    } catch (const std::system_error&) {
        return true;
    }
}

TEST(WatchedWorkDeathTest, WorkThatGetsNoThreadOfItsOwnRunsOnTheCallersThreadAndHearsItsEnd)
{
    // In a process of its own, started afresh: no thread of the pool is idle there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!NoThreadCanBeMade())
                std::_Exit(2);
            const std::thread::id caller = std::this_thread::get_id();
            const std::optional<bool> onCaller =
                RunWatched([caller](std::stop_token) { return std::this_thread::get_id() == caller; });
            if (!onCaller || !*onCaller)
                std::_Exit(3);
            // The caller's end stops it as it would on a thread of its own.
            CScopedThreadEndCheck endAtThirdLook(3);
            const std::optional<int> stopped = RunWatched([](std::stop_token stop) {
                for (int i = 0; i < 5000 && !IsThreadEndAsked(); ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return stop.stop_requested() ? 1 : 0;
            });
            std::_Exit(stopped ? 4 : endAtThirdLook.Looks() == 3 ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "");
}
