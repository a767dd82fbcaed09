#pragma once
#include "foundation/runtime/CriticalLock.h"
#include "foundation/window/WindowHook.h"

#include <cstdint>
#include <functional>
#include <vector>

// The hooks of one window, called in the order they were added. The lock is re-entrant and held
// for the whole dispatch, so a hook may add or remove hooks of the same window from inside its
// call: an added hook is called in the same walk, a removed one is not called any more.
class CWindowHookList {
public:
    // The handler of messages no hook took (a control's own procedure); may be empty.
    using DefaultProc = std::function<std::int32_t(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t)>;

    // Appends; a hook added twice is called twice.
    void Add(IWindowHook* hook);
    // Removes every occurrence.
    void Remove(IWindowHook* hook);
    // The first non-zero hook result; else the default procedure's result, or 0 without one.
    std::int32_t Dispatch(WindowHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                          const DefaultProc& oldWindowProc);
    bool IsEmpty();

private:
    CCriticalLock m_Lock;
    std::vector<IWindowHook*> m_Hooks; // null marks a hook removed during a dispatch
    int m_Dispatching = 0;
};
