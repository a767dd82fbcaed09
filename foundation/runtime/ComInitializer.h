#pragma once
// Per-thread use counts of the component runtime. Linux has none, so initialising always
// succeeds; the counts let tests check that every Acquire is paired with a Release.
#include <map>
#include <thread>

#include "foundation/runtime/CriticalLock.h"

class CComInitializer {
public:
    // 0: usable on the calling thread (counts one more use).
    int Acquire();
    // Drops one use of the calling thread; a thread without uses is left alone.
    void Release();

    // Times the first use of a thread started / the last use ended (for tests).
    int GetInitializeCount() const { return m_Initialized; }
    int GetUninitializeCount() const { return m_Uninitialized; }
    int GetUseCount(std::thread::id thread);

private:
    std::map<std::thread::id, int> m_Uses;
    CCriticalLock m_Lock;
    int m_Initialized = 0;
    int m_Uninitialized = 0;
};

extern CComInitializer g_ComInitializer;
