#pragma once
// The one way to a user file or a tool's output: a host path walked one name at a time from a
// held folder descriptor. Each name is opened by itself without following it (O_PATH and
// O_NOFOLLOW); a symbolic link met on the way, in a folder position as well as at the end, is read
// by itself and its target spliced into the rest of the walk (an absolute one from "/"), after the
// sticky-folder rule allowed it. The walk ends with a descriptor of the folder that holds the
// name, the name there and what stands at it, so that whatever is then read, made, replaced or
// set aside is the very thing looked at, never a name looked up again.
#include <sys/stat.h>

#include <string>

// An owned descriptor, closed with the object.
class CHostDescriptor {
public:
    CHostDescriptor() = default;
    explicit CHostDescriptor(int fd) : m_Fd(fd) {}
    ~CHostDescriptor() { Reset(); }
    CHostDescriptor(CHostDescriptor&& other) noexcept : m_Fd(other.Release()) {}
    CHostDescriptor& operator=(CHostDescriptor&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    CHostDescriptor(const CHostDescriptor&) = delete;
    CHostDescriptor& operator=(const CHostDescriptor&) = delete;

    int Get() const { return m_Fd; }
    bool IsOpen() const { return m_Fd >= 0; }
    int Release()
    {
        const int fd = m_Fd;
        m_Fd = -1;
        return fd;
    }
    void Reset(int fd = -1);

private:
    int m_Fd = -1;
};

// Where a walk ended.
struct HostPlace {
    CHostDescriptor folder;  // O_PATH descriptor of the folder that holds the name
    std::string name;        // the name in that folder as it is spelt there ("." for the folder itself)
    std::string path;        // host path of the name as walked, links spliced: for faults, the
                             // folder cache and messages, never to reach the file again; after a
                             // failed walk, the path it was headed for (the refused link's own)
    CHostDescriptor node;    // O_PATH descriptor of what stands at the name; closed when nothing does
    struct stat look {};     // fstat of node
    bool linkFollowed = false;  // a link stood at the name asked for and the walk went through it
    bool stoppedAtForeignLink = false;  // the walk failed at a link it may not follow

    bool Exists() const { return node.IsOpen(); }
    bool IsLink() const { return Exists() && S_ISLNK(look.st_mode); }
    bool IsRegular() const { return Exists() && S_ISREG(look.st_mode); }
};

enum class HostChaseEnd {
    FollowLinks,  // a link at the last name is followed too: the place is its final target's
    NameItself,   // the last name is taken as it stands, a link there included
};

// Walks the host path (relative ones from the working folder). False with errno set: ENOENT or
// ENOTDIR for a folder on the way that is missing or no folder, ELOOP after 40 links, EACCES
// for a link that may not be followed (IsForeignHostLink) or a folder that may not be searched.
// With FollowLinks a name that is missing at the end of a link gives its target's place (a write
// makes the file there).
bool ChaseHostPath(const std::string& hostPath, HostChaseEnd end, HostPlace& place);

// Whether following a link would break the sticky-folder rule: in a folder that is sticky AND
// world-writable (as /tmp) anyone may put a link, so one is followed only when it belongs to
// this effective user or to the folder's owner, for root as well. The kernel keeps the same rule
// (fs.protected_symlinks), where it is on; here it holds everywhere.
bool IsForeignHostLink(const struct stat& folder, const struct stat& link);

// Opens what the place's node is, afresh, with the flags (O_RDONLY, O_WRONLY, O_RDWR and
// O_APPEND, O_TRUNC): the file looked at, even when the name was swapped since. It is opened
// through its descriptor where /proc is procfs (checked once); elsewhere by its name once more,
// a link there not followed, and kept only when it is still the file looked at (else ENOENT).
// O_TRUNC empties it only then. Only a regular file is opened (EISDIR for a folder, EINVAL for
// anything else); -1 with errno on failure.
int ReopenHostPlace(const HostPlace& place, int flags);

// False (errno EPERM) when a file stands at the place that this user may not replace by renaming
// a new one over it: another user's file in a sticky folder that is not this user's either (or a
// test's injected fault). True where nothing stands.
bool MayReplaceAtHostPlace(const HostPlace& place);

// The folder's host path as the kernel names it now (for messages); the walked path as fallback.
std::string HostPlaceFolderPath(const HostPlace& place);

// The host path of the folder part of a walked path ("." for a bare name).
std::string HostFolderOfPath(const std::string& hostPath);

// For tests: walks as on a kernel without openat2 and opens a looked-at file again by its name
// (taken only when it is still the one looked at) as on a system without /proc, so that those
// ways stay tried. Off unless a test turns it on.
void SetHostChaseFallbacksForTest(bool on);

// For tests: the folder that stands for /proc (empty: /proc itself), looked at afresh for being
// procfs. Set while no walk runs.
void SetHostProcFolderForTest(const std::string& folder);
