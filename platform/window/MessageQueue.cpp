/*
 * Carries window messages to the thread that owns the window, through one queue per thread kept in
 * a map by thread id. A posted entry has no reply. A sent entry carries a shared CSentReply that
 * the owner fills after dispatching through the global dispatcher. Owners serve sent entries
 * whenever they take messages, and on the primary thread each take first serves primary calls and
 * pumps SDL events.
 */
#include "platform/window/MessageQueue.h"

#include "platform/window/WindowSystem.h"
#include "platform/window/WindowSystemState.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// A message sent from another thread: its sender waits for the result.
struct CSentReply {
    std::atomic<bool> done{false};
    // result is a plain field; storing done after it publishes it to a sender that loads done
    // before reading result.
    std::intptr_t result = 0; // written before done
};

struct CQueueEntry {
    QWindowMessage message;
    std::shared_ptr<CSentReply> reply; // null for a posted message
};

struct CThreadQueue {
    std::mutex lock;
    std::condition_variable signal;
    std::deque<CQueueEntry> entries;
};

std::mutex g_QueuesLock;
std::map<std::thread::id, std::shared_ptr<CThreadQueue>> g_Queues;
std::atomic<WindowMessageDispatcher> g_Dispatcher{nullptr};

std::shared_ptr<CThreadQueue> QueueOf(std::thread::id thread)
{
    std::lock_guard guard(g_QueuesLock);
    // operator[] inserts an empty pointer for a new thread id, so any thread's queue exists on
    // first post or read; this code never removes one from the map.
    auto& queue = g_Queues[thread];
    if (!queue)
        queue = std::make_shared<CThreadQueue>();
    return queue;
}

void Push(std::thread::id thread, CQueueEntry entry)
{
    auto queue = QueueOf(thread);
    {
        std::lock_guard guard(queue->lock);
        queue->entries.push_back(std::move(entry));
    }
    queue->signal.notify_all();
    // The primary thread may be asleep in its idle wait rather than on the condition variable, so
    // it is woken through the window system as well.
    if (thread == window_system::PrimaryThread())
        window_system::WakePrimary();
}

void Complete(CSentReply& reply, std::intptr_t result)
{
    reply.result = result;
    reply.done.store(true);
    WakeWaiters();
}

// Takes the next posted message; sent ones are dispatched here on the way (as a window system
// does inside its message wait). False when the queue is empty.
bool TakeNext(CThreadQueue& queue, QWindowMessage& out)
{
    for (;;) {
        CQueueEntry entry;
        {
            std::lock_guard guard(queue.lock);
            if (queue.entries.empty())
                return false;
            entry = std::move(queue.entries.front());
            queue.entries.pop_front();
        }
        // Sent entries ahead of the first posted one are dispatched in order, outside the lock, so
        // the dispatcher may post or send again; for example [sent A, posted B] dispatches and
        // completes A, then returns B.
        if (!entry.reply) {
            out = entry.message;
            return true;
        }
        const std::intptr_t result = DispatchWindowMessage(entry.message);
        std::shared_ptr<CSentReply> reply = entry.reply;
        Complete(*reply, result);
    }
}

} // namespace

void SetWindowMessageDispatcher(WindowMessageDispatcher dispatcher) { g_Dispatcher.store(dispatcher); }

std::intptr_t DispatchWindowMessage(const QWindowMessage& message)
{
    const WindowMessageDispatcher dispatcher = g_Dispatcher.load();
    // A null or no-longer-live window, or no dispatcher, yields 0 without dispatching.
    if (!dispatcher || !message.window || !window_system::IsLiveWindow(message.window))
        return 0;
    return dispatcher(message);
}

void PostWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (!window || !window_system::IsLiveWindow(window))
        return;
    Push(window->GetOwnerThread(), {{window, message, wParam, lParam}, nullptr});
}

void PostQuitMessage(int exitCode)
{
    // The quit message has no window and goes to the caller's own queue.
    Push(std::this_thread::get_id(),
         {{nullptr, kMessageQuit, static_cast<std::uintptr_t>(exitCode), 0}, nullptr});
}

std::intptr_t SendWindowMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (!window || !window_system::IsLiveWindow(window))
        return 0;
    const QWindowMessage record{window, message, wParam, lParam};
    // A window owned by the calling thread is dispatched directly, ahead of anything already
    // queued for it.
    if (window->GetOwnerThread() == std::this_thread::get_id())
        return DispatchWindowMessage(record);
    auto reply = std::make_shared<CSentReply>();
    Push(window->GetOwnerThread(), {record, reply});
    // Ends once the owner, or PurgeMessagesOf, sets done; the reply is shared between the entry
    // and the sender, so either may drop it first.
    WaitServingPrimary([&] { return reply->done.load(); });
    return reply->result;
}

bool PeekWindowMessage(QWindowMessage& out)
{
    const bool primary = IsPrimaryThread();
    if (primary) {
        window_system::ServePrimaryCalls();
        window_system::PumpEvents();
    }
    return TakeNext(*QueueOf(std::this_thread::get_id()), out);
}

int GetWindowMessage(QWindowMessage& out)
{
    auto queue = QueueOf(std::this_thread::get_id());
    const bool primary = IsPrimaryThread();
    for (;;) {
        if (primary) {
            window_system::ServePrimaryCalls();
            window_system::PumpEvents();
        }
        if (TakeNext(*queue, out))
            return out.message == kMessageQuit ? 0 : 1;
        // The primary thread sleeps 50 ms in the window system's idle wait; other threads wait on
        // their queue's condition variable for at most 100 ms, then check again.
        if (primary) {
            window_system::IdleWait(50);
        } else {
            std::unique_lock lock(queue->lock);
            queue->signal.wait_for(lock, std::chrono::milliseconds(100),
                                   [&] { return !queue->entries.empty(); });
        }
    }
}

void PumpWindowEvents()
{
    if (IsPrimaryThread())
        window_system::PumpEvents(false);
}

bool IsMessageWaiting(const std::function<bool(const QWindowMessage&)>& wanted)
{
    auto queue = QueueOf(std::this_thread::get_id());
    std::lock_guard guard(queue->lock);
    return std::any_of(queue->entries.begin(), queue->entries.end(),
                       [&](const CQueueEntry& entry) { return wanted(entry.message); });
}

bool DispatchWaitingMessage(const std::function<bool(const QWindowMessage&)>& wanted)
{
    auto queue = QueueOf(std::this_thread::get_id());
    CQueueEntry entry;
    {
        std::lock_guard guard(queue->lock);
        const auto found = std::find_if(queue->entries.begin(), queue->entries.end(),
                                        [&](const CQueueEntry& waiting) { return wanted(waiting.message); });
        if (found == queue->entries.end())
            return false;
        // The first match is taken wherever it sits, even ahead of older entries; a sent one has
        // its reply completed.
        entry = std::move(*found);
        queue->entries.erase(found);
    }
    const std::intptr_t result = DispatchWindowMessage(entry.message);
    if (entry.reply)
        Complete(*entry.reply, result);
    return true;
}

namespace window_system {

void ServeSentMessages()
{
    auto queue = QueueOf(std::this_thread::get_id());
    std::vector<CQueueEntry> sent;
    {
        std::lock_guard guard(queue->lock);
        // Every sent entry is moved out under the lock and dispatched afterwards in queue order;
        // posted entries stay where they are.
        std::erase_if(queue->entries, [&](CQueueEntry& entry) {
            if (!entry.reply)
                return false;
            sent.push_back(std::move(entry));
            return true;
        });
    }
    for (CQueueEntry& entry : sent)
        Complete(*entry.reply, DispatchWindowMessage(entry.message));
}

void PurgeMessagesOf(IPlatformWindow* window)
{
    std::vector<std::shared_ptr<CSentReply>> orphans;
    {
        // Each queue is swept under the map lock and then its own lock; orphaned replies are
        // completed with 0 only after both locks are released.
        std::lock_guard guard(g_QueuesLock);
        for (auto& [thread, queue] : g_Queues) {
            std::lock_guard queueGuard(queue->lock);
            std::erase_if(queue->entries, [&](const CQueueEntry& entry) {
                if (entry.message.window != window)
                    return false;
                if (entry.reply)
                    orphans.push_back(entry.reply);
                return true;
            });
        }
    }
    for (auto& reply : orphans)
        Complete(*reply, 0);
}

} // namespace window_system
