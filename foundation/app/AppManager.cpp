/*
 * Keeps a table of per-thread entries, each tying an application to the thread that registered it,
 * plus that thread's screen and main object. Code finds its own entry by the calling thread's id.
 * Counters of live and kept applications and two handler lists share the same lock. The main
 * application's exit calls WaitAllApps. It invalidates every registered application, waits on the
 * live count that CAppObject constructors and destructors move, then runs the shutdown handlers.
 */
#include "foundation/app/AppManager.h"

#include "foundation/app/AppObject.h"
#include "foundation/log/ErrorLog.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>

CCriticalLock CAppManager::s_Lock;
std::vector<std::unique_ptr<CAppManager::Entry>> CAppManager::s_Entries;
int CAppManager::s_LiveCount = 0;
int CAppManager::s_KeptCount = 0;
std::vector<std::function<void()>> CAppManager::s_ShutdownHandlers;
std::vector<std::function<void()>> CAppManager::s_MainWindowHandlers;

namespace {
// Logged both when Add finds its application already bound to a thread and when SetMyScreen finds
// no entry for the calling thread.
constexpr const char* kNoRoom = "CAppManager::Addするのに空きが無い";
}

// The caller holds s_Lock. Returns the first entry whose thread id matches the caller, or null
// when this thread registered nothing.
CAppManager::Entry* CAppManager::FindMine()
{
    const std::thread::id me = std::this_thread::get_id();
    for (auto& entry : s_Entries)
        if (entry->m_ThreadId == me)
            return entry.get();
    return nullptr;
}

void CAppManager::Add(CAppObject* app)
{
    CCriticalLockGuard guard(s_Lock);
    for (auto& entry : s_Entries) {
        if (entry->m_App != app)
            continue;
        // An entry with the default id has no thread yet, and the caller claims it. An entry that
        // already has a thread stays unchanged, even when that thread is the caller.
        if (entry->m_ThreadId == std::thread::id())
            entry->m_ThreadId = std::this_thread::get_id();
        else
            g_ErrorLog.Printf("%s", kNoRoom);
        return;
    }
    auto entry = std::make_unique<Entry>();
    entry->m_App = app;
    entry->m_ThreadId = std::this_thread::get_id();
    s_Entries.push_back(std::move(entry));
}

void CAppManager::Remove(CAppObject* app)
{
    CCriticalLockGuard guard(s_Lock);
    // Every entry of the application goes, whatever its thread, and the unique_ptr frees it. A
    // pointer from FindMine is therefore only good while the lock is held.
    std::erase_if(s_Entries, [app](const std::unique_ptr<Entry>& entry) { return entry->m_App == app; });
}

void CAppManager::SetMyScreen(CDirectDraw* screen)
{
    CCriticalLockGuard guard(s_Lock);
    if (Entry* mine = FindMine())
        mine->m_Screen = screen;
    else
        g_ErrorLog.Printf("%s", kNoRoom);
}

void CAppManager::ClearMyScreen(CDirectDraw* screen)
{
    CCriticalLockGuard guard(s_Lock);
    const std::thread::id me = std::this_thread::get_id();
    // Clears only the caller's entries that still hold this screen. A screen already replaced by a
    // later SetMyScreen does not erase its successor.
    for (auto& entry : s_Entries)
        if (entry->m_ThreadId == me && entry->m_Screen == screen)
            entry->m_Screen = nullptr;
}

void CAppManager::SetMyMainObject(CMainObject* main)
{
    CCriticalLockGuard guard(s_Lock);
    // Does nothing on a thread without an entry; SetMyScreen logs in that case instead.
    if (Entry* mine = FindMine())
        mine->m_MainObject = main;
}

void CAppManager::ClearMyMainObject(CMainObject* main)
{
    CCriticalLockGuard guard(s_Lock);
    for (auto& entry : s_Entries)
        if (entry->m_MainObject == main)
            entry->m_MainObject = nullptr;
}

CAppObject* CAppManager::GetMyApp()
{
    CCriticalLockGuard guard(s_Lock);
    Entry* mine = FindMine();
    return mine ? mine->m_App : nullptr;
}

CDirectDraw* CAppManager::GetMyScreen()
{
    CCriticalLockGuard guard(s_Lock);
    Entry* mine = FindMine();
    return mine ? mine->m_Screen : nullptr;
}

CMainObject* CAppManager::GetMyMainObject()
{
    CCriticalLockGuard guard(s_Lock);
    Entry* mine = FindMine();
    return mine ? mine->m_MainObject : nullptr;
}

int CAppManager::GetLiveCount()
{
    CCriticalLockGuard guard(s_Lock);
    return s_LiveCount;
}

void CAppManager::IncrementLiveCount()
{
    CCriticalLockGuard guard(s_Lock);
    ++s_LiveCount;
}

void CAppManager::IncrementKeptCount()
{
    CCriticalLockGuard guard(s_Lock);
    ++s_KeptCount;
}

void CAppManager::DecrementLiveCount(bool kept)
{
    {
        CCriticalLockGuard guard(s_Lock);
        --s_LiveCount;
        if (kept)
            --s_KeptCount;
    }
    // Wakes after the lock is released, so WaitAllApps' predicate can take the lock and re-read
    // the counts.
    WakeWaiters();
}

void CAppManager::AddShutdownHandler(std::function<void()> handler)
{
    CCriticalLockGuard guard(s_Lock);
    s_ShutdownHandlers.push_back(std::move(handler));
}

void CAppManager::AddMainWindowHandler(std::function<void()> handler)
{
    CCriticalLockGuard guard(s_Lock);
    s_MainWindowHandlers.push_back(std::move(handler));
}

void CAppManager::RunMainWindowHandlers()
{
    std::vector<std::function<void()>> handlers;
    {
        CCriticalLockGuard guard(s_Lock);
        // Copied under the lock and run outside it. A handler may call back into this class,
        // adding handlers included, without the lock held and without changing the list being
        // walked.
        handlers = s_MainWindowHandlers;
    }
    for (const auto& handler : handlers)
        handler();
}

void CAppManager::WaitAllApps()
{
    {
        CCriticalLockGuard guard(s_Lock);
        for (auto& entry : s_Entries)
            entry->m_App->Invalidate();
    }
    // Outside the lock; the primary thread keeps serving the other threads' window calls.
    WaitServingPrimary([] {
        CCriticalLockGuard guard(s_Lock);
        // The 1 is the main application itself. Example: live 3 (main, a kept debug window, one
        // other) with kept 1 waits until live is 2, that is until the other has been destroyed.
        return s_LiveCount <= 1 + s_KeptCount;
    });
    std::vector<std::function<void()>> handlers;
    {
        CCriticalLockGuard guard(s_Lock);
        // Same copy-then-run pattern as RunMainWindowHandlers. These handlers end the kept
        // applications that the wait left alive.
        handlers = s_ShutdownHandlers;
    }
    for (const auto& handler : handlers)
        handler();
}
