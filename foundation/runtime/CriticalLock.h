#pragma once
// A re-entrant lock (the owning thread may Enter again; each Enter needs its Leave).
// Also usable with std::lock_guard / std::scoped_lock.
#include <mutex>

class CCriticalLock {
public:
    CCriticalLock() = default;
    virtual ~CCriticalLock() = default;
    CCriticalLock(const CCriticalLock&) = delete;
    CCriticalLock& operator=(const CCriticalLock&) = delete;

    void Enter() { m_Mutex.lock(); }
    void Leave() { m_Mutex.unlock(); }

    void lock() { m_Mutex.lock(); }
    void unlock() { m_Mutex.unlock(); }
    bool try_lock() { return m_Mutex.try_lock(); }

private:
    std::recursive_mutex m_Mutex;
};

// Enters on construction, leaves on destruction.
class CCriticalLockGuard {
public:
    explicit CCriticalLockGuard(CCriticalLock& lock) : m_Lock(lock) { m_Lock.Enter(); }
    ~CCriticalLockGuard() { m_Lock.Leave(); }
    CCriticalLockGuard(const CCriticalLockGuard&) = delete;
    CCriticalLockGuard& operator=(const CCriticalLockGuard&) = delete;

private:
    CCriticalLock& m_Lock;
};
