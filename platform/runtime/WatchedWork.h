#pragma once
// Long work that cannot ask its thread's end check itself (a demuxer or decoder inside a library,
// a probe that computes without reading) runs here on a thread of its own, while the calling
// thread waits and asks its own end check (ThreadEndCheck.h) every few tens of milliseconds. On
// the game's thread that question is the end watch, so the window keeps answering and a quit is
// found however long the work would take.
//
// At an end (or when the wait's give-up test says so) the work's stop is requested: its stop
// token, and IsThreadEndAsked on its thread, answer yes, so work that listens (a read callback,
// a loop between blocks, a CDataFile read) returns at once. Work still running a moment later is
// left to itself (given up while the play goes on: at the lowest CPU priority): the caller goes
// on, and what the work returns is dropped when it ends. Work left running never keeps later work
// from running. Work must therefore own everything it touches (values, shared_ptr), never borrow
// the caller's objects, and must not use what only the game thread may (the debug window, the
// game objects).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>

struct WatchedWait {
    // Asked by the waiting thread at each look besides its end check: true gives the work up as
    // an end does (the player skipping a movie, say).
    std::function<bool()> giveUp;
};

// The work as the pool runs it.
class IWatchedWork {
public:
    virtual ~IWatchedWork() = default;
    virtual void Run(std::stop_token stop) = 0;
};

// Runs the work; true when it returned while its caller waited (all it did is visible), false
// when the caller stopped waiting (its end asked, or given up). When no thread can be made (a
// process limit), the work runs on the caller's thread, stopped by the caller's end alone.
bool RunWatchedWork(std::unique_ptr<IWatchedWork> work, const WatchedWait& wait = {});

// The same for any callable taking the stop token: its result, or nothing when the caller
// stopped waiting.
template <class Work>
auto RunWatched(Work work, const WatchedWait& wait = {})
    -> std::optional<std::invoke_result_t<Work&, std::stop_token>>
{
    using Result = std::invoke_result_t<Work&, std::stop_token>;
    struct Job : IWatchedWork {
        Job(Work w, std::shared_ptr<std::optional<Result>> r) : work(std::move(w)), result(std::move(r)) {}
        void Run(std::stop_token stop) override { result->emplace(work(stop)); }
        Work work;
        std::shared_ptr<std::optional<Result>> result;
    };
    auto result = std::make_shared<std::optional<Result>>();
    if (!RunWatchedWork(std::make_unique<Job>(std::move(work), result), wait))
        return std::nullopt;
    return std::move(*result);
}

// Work whose caller stopped waiting and that has not returned yet. A program ends with _Exit
// while any is left (EndProcess), so that no static object is torn down under it.
int CountLeftWork();
// The status a program's main returns; while work is left running the process ends here at
// once (output flushed, _Exit), its files already written.
int EndAheadOfLeftWork(int status);

// How often a waiting caller asks its end check.
inline constexpr std::uint32_t kWatchLookMs = 20;
// How long a caller waits for work to return after its stop was requested.
inline constexpr std::uint32_t kWatchStopGraceMs = 100;
// Work given up and left running at once, at most: past that, a caller that gives its work up
// waits until it returns (its stop asked) or a piece left earlier ends, whose place it takes; its
// end check is still asked. An end always leaves it.
inline constexpr int kMostLeftWork = 8;
// The nice value of a thread whose work was given up and left: the lowest CPU priority.
inline constexpr int kLeftWorkNice = 19;
