#pragma once
// A seam for tests: makes the host file layer fail on one file or folder as a disk would
// (permission denied on open, an I/O error on read, a full disk on write, a folder that takes no
// new file, a file that opens for no writing, another user's file in a sticky folder), which tests
// running as root cannot get from permission bits. Nothing is injected unless a test asks.
#include <functional>
#include <string>
#include <string_view>

enum class HostFileFault {
    None,
    Open,   // opening the file for reading fails with the given errno
    Read,   // it opens, but every read and seek fails with the given errno
    Write,  // a safe write of the file (WriteHostFileSafely) fails writing with the given errno
    Create, // the path names a folder in which no new file can be made (the user may not write
            // it, or it is on a read-only file system): making one fails with the given errno
    Append, // opening the file as a stream for writing or appending (OpenHostStream) fails with
            // the given errno
    Replace, // the file is one this user may not replace (another user's, in a sticky folder):
             // CanReplaceHostFile says so and a safe write or rename over it fails with the errno
};

// Injects the fault for the file (or folder) named by enginePath (matched by its host path)
// until cleared; None removes it.
void SetHostFileFault(std::string_view enginePath, HostFileFault fault, int error);
void ClearHostFileFaults();

// Used by HostFile: the fault injected for a host path, with its errno.
HostFileFault FindHostFileFault(const std::string& hostPath, int& error);
// Used by HostFile: whether any fault is injected at all (the common case costs nothing then).
bool AreHostFileFaultsInjected();

// Installs a fault for the lifetime of the object.
class CScopedHostFileFault {
public:
    CScopedHostFileFault(std::string_view enginePath, HostFileFault fault, int error)
    {
        SetHostFileFault(enginePath, fault, error);
    }
    ~CScopedHostFileFault() { ClearHostFileFaults(); }
    CScopedHostFileFault(const CScopedHostFileFault&) = delete;
    CScopedHostFileFault& operator=(const CScopedHostFileFault&) = delete;
};

// Runs between the look at what stands at a name and what is then done with it (opened, made,
// renamed over, set aside), with the name's host path: a test changes what stands there, as
// another process could at that moment. Nothing runs unless a test sets one; null removes it.
void SetHostFileStepHook(std::function<void(const std::string& hostPath)> hook);
// Used by the host file layer at each such step.
void RunHostFileStepHook(const std::string& hostPath);
