#include "foundation/debug/DebugWindow.h"

#include "foundation/app/AppManager.h"
#include "foundation/debug/DebugListWindow.h"
#include "foundation/window/FullScreen.h"

#include <cstdlib>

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

DebugWindowFactory& Factory()
{
    static DebugWindowFactory factory = [] { return CreateDebugListWindow(); };
    return factory;
}

} // namespace

void OpenDebugWindow()
{
    std::lock_guard guard(SlotLock());
    if (IsFullScreen())
        return;
    auto& slot = Slot();
    if (slot && !slot->IsClosed())
        return;
    slot.reset();
    if (!Factory())
        return;
    slot = Factory()();
    // The main application's exit deletes the window once the other applications have ended;
    // one still open at process end is deleted before the window system goes away.
    static const bool handlers = [] {
        CAppManager::AddShutdownHandler([] { DeleteDebugWindow(); });
        return std::atexit([] { DeleteDebugWindow(); }) == 0;
    }();
    (void)handlers;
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
    auto& slot = Slot();
    if (!slot || slot->IsClosed())
        return;
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    slot->Out(text);
}

DebugWindowFactory SetDebugWindowFactory(DebugWindowFactory factory)
{
    std::lock_guard guard(SlotLock());
    DebugWindowFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}
