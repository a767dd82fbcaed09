#pragma once
// A mutex named across processes (an flock'ed lock file, see platform/runtime/InstanceLock.h)
// and the single-instance guard built on it.
#include <string>

#include "platform/runtime/InstanceLock.h"

class CNamedMutex {
public:
    CNamedMutex() = default;
    virtual ~CNamedMutex() { Close(); }
    CNamedMutex(const CNamedMutex&) = delete;
    CNamedMutex& operator=(const CNamedMutex&) = delete;

    // Closes a held mutex, then takes the named one: 1 when it already existed (another
    // holder has it), else 0 (also when no lock could be made).
    int Open(const std::string& name);
    void Close() { m_Lock.Close(); }
    bool IsHeld() const { return m_Lock.IsHeld(); }

private:
    HostInstanceLock m_Lock;
};

class CSingleInstanceGuard : public CNamedMutex {
public:
    // Named after the module path (engine form, its folder's real path and the program's name
    // as started) with every "\" byte made "+".
    CSingleInstanceGuard();
    explicit CSingleInstanceGuard(const std::string& modulePath);

    bool IsFirstInstance() const { return m_FirstInstance; }

    // "C:\Games\Foo.exe" -> "C:+Games+Foo.exe". Every 5C byte is replaced, also the second byte
    // of a double-byte character, so that every copy of the program names the same lock.
    static std::string MakeMutexName(const std::string& modulePath);

private:
    bool m_FirstInstance = true;
};
