/*
 * Keeps a use count per thread under one re-entrant lock. Acquire raises the calling thread's
 * count and Release lowers it, while two global counters record each thread's first use and its
 * last release.
 */
#include "foundation/runtime/ComInitializer.h"

CComInitializer g_ComInitializer;

int CComInitializer::Acquire()
{
    CCriticalLockGuard lock(m_Lock);
    // operator[] inserts a zero count for a thread seen for the first time, so the increment below
    // makes it 1 and counts one initialisation.
    int& uses = m_Uses[std::this_thread::get_id()];
    if (++uses == 1)
        ++m_Initialized;  // where the component runtime would be initialised
    return 0;
}

void CComInitializer::Release()
{
    CCriticalLockGuard lock(m_Lock);
    auto it = m_Uses.find(std::this_thread::get_id());
    if (it == m_Uses.end())
        return;
    // The entry is erased at zero, so a later Acquire on this thread starts again at 1 and counts
    // another initialisation; e.g. Acquire, Acquire, Release, Release gives one of each.
    if (--it->second <= 0) {
        m_Uses.erase(it);
        ++m_Uninitialized;
    }
}

int CComInitializer::GetUseCount(std::thread::id thread)
{
    CCriticalLockGuard lock(m_Lock);
    auto it = m_Uses.find(thread);
    return it == m_Uses.end() ? 0 : it->second;
}
