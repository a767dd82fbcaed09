#include "foundation/debug/DebugWindow.h"

#include "foundation/app/AppManager.h"
#include "foundation/debug/DebugListWindow.h"
#include "foundation/window/FullScreen.h"

#include <cstdlib>
#include <deque>

#include <mutex>
#include <string>

namespace {

// The slot is meant for the primary thread; the lock only keeps a stray report from another
// thread from racing it. Re-entrant: a window's start may serve posted calls that report.
std::recursive_mutex& SlotLock()
{
    static std::recursive_mutex lock;
    return lock;
}

std::unique_ptr<IDebugLineSink>& Slot()
{
    static std::unique_ptr<IDebugLineSink> slot;
    return slot;
}

// The reports since the start, oldest first, for a window that opens later.
std::deque<std::string>& History()
{
    static std::deque<std::string> history;
    return history;
}

std::string_view WithoutFinalLineFeed(std::string_view text)
{
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    return text;
}

void Keep(std::string_view line)
{
    auto& history = History();
    if (history.size() >= kDebugWindowKeptLines)
        history.pop_front();
    history.emplace_back(line);
}

DebugWindowFactory& Factory()
{
    static DebugWindowFactory factory = [] { return CreateDebugListWindow(); };
    return factory;
}

} // namespace

namespace {

void Open(bool withHistory)
{
    std::lock_guard guard(SlotLock());
    if (IsFullScreen())
        return;
    auto& slot = Slot();
    if (slot && !slot->IsClosed()) {
        if (withHistory)
            slot->Raise();
        return;
    }
    slot.reset();
    if (!Factory())
        return;
    slot = Factory()();
    if (slot && withHistory)
        for (const std::string& line : History())
            slot->Out(line);
    // The main application's exit deletes the window once the other applications have ended;
    // one still open at process end is deleted before the window system goes away.
    static const bool handlers = [] {
        CAppManager::AddMainWindowHandler([] { PlaceDebugWindowByMainWindow(); });
        CAppManager::AddShutdownHandler([] { DeleteDebugWindow(); });
        return std::atexit([] { DeleteDebugWindow(); }) == 0;
    }();
    (void)handlers;
}

} // namespace

void OpenDebugWindow()
{
    Open(false);
}

void OpenDebugWindowWithHistory()
{
    Open(true);
}

void RaiseDebugWindow()
{
    std::lock_guard guard(SlotLock());
    if (!IsFullScreen() && Slot() && !Slot()->IsClosed())
        Slot()->Raise();
}

void PlaceDebugWindowByMainWindow()
{
    std::lock_guard guard(SlotLock());
    if (!IsFullScreen() && Slot() && !Slot()->IsClosed())
        Slot()->FollowMainWindow();
}

bool IsDebugWindowClosed()
{
    std::lock_guard guard(SlotLock());
    return Slot() && Slot()->IsClosed();
}

IDebugLineSink* PeekDebugWindow()
{
    std::lock_guard guard(SlotLock());
    return Slot().get();
}

bool HasDebugWindow()
{
    std::lock_guard guard(SlotLock());
    return Slot() != nullptr;
}

void DeleteDebugWindow()
{
    std::unique_ptr<IDebugLineSink> window;
    {
        std::lock_guard guard(SlotLock());
        window = std::move(Slot());
    }
    // Destroyed outside the lock: a window's teardown waits for its thread.
}

void AddDebugWindowLine(std::string_view text)
{
    std::lock_guard guard(SlotLock());
    text = WithoutFinalLineFeed(text);
    Keep(text);
    auto& slot = Slot();
    if (slot && !slot->IsClosed())
        slot->Out(text);
}

void KeepDebugWindowLine(std::string_view text)
{
    std::lock_guard guard(SlotLock());
    Keep(WithoutFinalLineFeed(text));
}

void ClearDebugWindowHistory()
{
    std::lock_guard guard(SlotLock());
    History().clear();
}

DebugWindowFactory SetDebugWindowFactory(DebugWindowFactory factory)
{
    std::lock_guard guard(SlotLock());
    DebugWindowFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}
