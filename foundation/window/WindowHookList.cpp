/*
 * Keeps a window's hook pointers in a vector under a re-entrant lock and walks them for each
 * message. A nesting counter marks walks in progress, so a removal during a walk only leaves a
 * null hole. The outermost walk sweeps those holes, which keeps the indices of enclosing walks
 * valid.
 */
#include "foundation/window/WindowHookList.h"

#include <algorithm>

void CWindowHookList::Add(IWindowHook* hook)
{
    CCriticalLockGuard guard(m_Lock);
    m_Hooks.push_back(hook);
}

void CWindowHookList::Remove(IWindowHook* hook)
{
    CCriticalLockGuard guard(m_Lock);
    if (m_Dispatching > 0) {
        // The walk holds positions: leave a hole, swept when the outermost dispatch ends.
        std::replace(m_Hooks.begin(), m_Hooks.end(), hook, static_cast<IWindowHook*>(nullptr));
        return;
    }
    // Outside any walk every occurrence is erased at once; a hook not in the list leaves it
    // unchanged.
    std::erase(m_Hooks, hook);
}

bool CWindowHookList::IsEmpty()
{
    CCriticalLockGuard guard(m_Lock);
    // Holes left by removals during a walk do not count, so a list holding only nulls is empty.
    return std::none_of(m_Hooks.begin(), m_Hooks.end(), [](IWindowHook* hook) { return hook != nullptr; });
}

std::int32_t CWindowHookList::Dispatch(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                       std::intptr_t lParam, const DefaultProc& oldWindowProc)
{
    std::int32_t result = 0;
    {
        CCriticalLockGuard guard(m_Lock);
        ++m_Dispatching;
        // The size is re-read each step: hooks added meanwhile are called too.
        for (std::size_t i = 0; i < m_Hooks.size() && result == 0; ++i) {
            if (IWindowHook* hook = m_Hooks[i])
                result = hook->OnMessage(window, message, wParam, lParam);
        }
        if (--m_Dispatching == 0)
            std::erase(m_Hooks, nullptr);
    }
    if (result != 0)
        return result;
    // The default procedure runs after the lock is released, and only when every hook returned 0.
    return oldWindowProc ? oldWindowProc(window, message, wParam, lParam) : 0;
}
