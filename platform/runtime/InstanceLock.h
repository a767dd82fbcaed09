#pragma once
// A named lock shared by every process of the user: an flock'ed file under
// $XDG_RUNTIME_DIR (else /tmp/qls-<uid>, made 0700 and used only when the user owns it).
// The lock is released by Close or when the process dies.
#include <string>
#include <string_view>

class HostInstanceLock {
public:
    HostInstanceLock() = default;
    ~HostInstanceLock() { Close(); }
    HostInstanceLock(const HostInstanceLock&) = delete;
    HostInstanceLock& operator=(const HostInstanceLock&) = delete;

    // Takes the lock of that name (bytes; "/" becomes "+", a name that is too long or not
    // CP932 is hashed). 0 taken; 1 already held (by this or another process);
    // -1 no usable lock folder or file.
    int Open(std::string_view name);
    void Close();
    bool IsHeld() const { return m_Descriptor >= 0; }

    // The file the name maps to (for tests); empty when no lock folder is usable.
    static std::string LockFilePath(std::string_view name);

private:
    int m_Descriptor = -1;
};
