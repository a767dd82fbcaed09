// The walk of a host path from a held folder descriptor, one name at a time.
#include "platform/fs/HostChase.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <linux/openat2.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <deque>
#include <string>

#include "platform/fs/HostFileFault.h"
#include "platform/fs/HostPath.h"

namespace {

constexpr int kMostLinks = 40;  // as the kernel's own walk: one more is ELOOP

struct ChasePart {
    std::string name;
    bool anyCase;  // a name of the path asked for, found whatever its letter case; a link's
                   // target is spelt as the kernel would take it
    HostNameMatch match = HostNameMatch::GameName;  // how, when anyCase
};

void SplitHostNames(const std::string& path, bool anyCase, std::deque<ChasePart>& parts)
{
    std::deque<ChasePart> split;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        if (slash > start)
            split.push_back({path.substr(start, slash - start), anyCase,
                             anyCase ? HostNameMatchOf(std::string_view(path).substr(0, slash)) : HostNameMatch::GameName});
        start = slash + 1;
    }
    parts.insert(parts.begin(), split.begin(), split.end());
}

std::string JoinHostName(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string ParentHostFolder(const std::string& folder)
{
    if (folder == "/")
        return folder;
    if (folder.empty() || folder == ".." || folder.ends_with("/.."))
        return JoinHostName(folder, "..");
    const auto slash = folder.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : folder.substr(0, slash);
}

std::atomic<bool> g_NoOpenat2{false};
std::atomic<bool> g_Fallbacks{false};  // a test's: no openat2, no /proc

// Where the process's descriptors are named ("<folder>/self/fd/N"): /proc, or a test's folder.
std::string& ProcFolder()
{
    static std::string folder = "/proc";
    return folder;
}
// Whether that folder is procfs: -1 not looked at yet, then 0 or 1.
std::atomic<int> g_ProcIsProcfs{-1};

// Only procfs names a descriptor's own file under self/fd: anything else mounted there (a tmpfs
// anyone may write) holds whatever a stranger put, a FIFO or another file. Looked at once.
bool IsProcTrusted()
{
    int known = g_ProcIsProcfs.load(std::memory_order_relaxed);
    if (known < 0) {
        const CHostDescriptor proc(::open(ProcFolder().c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct statfs system {};
        known = proc.IsOpen() && ::fstatfs(proc.Get(), &system) == 0 && system.f_type == PROC_SUPER_MAGIC ? 1 : 0;
        g_ProcIsProcfs.store(known, std::memory_order_relaxed);
    }
    return known == 1;
}

// The name under which procfs opens a descriptor's file afresh.
std::string ProcPathOf(int fd)
{
    return ProcFolder() + "/self/fd/" + std::to_string(fd);
}

// One name in the folder, never followed: a link there gives a descriptor of the link itself.
// openat2 makes sure of it where the kernel has it; a plain openat with O_NOFOLLOW otherwise.
int OpenOneName(int folder, const std::string& name, int extra)
{
    const int flags = O_PATH | O_NOFOLLOW | O_CLOEXEC | extra;
    if (!g_NoOpenat2.load(std::memory_order_relaxed) && !g_Fallbacks.load(std::memory_order_relaxed)) {
        open_how how{};
        how.flags = static_cast<std::uint64_t>(flags);
        how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_BENEATH;
        const long fd = ::syscall(SYS_openat2, folder, name.c_str(), &how, sizeof how);
        if (fd >= 0)
            return static_cast<int>(fd);
        if (errno == ENOSYS)
            g_NoOpenat2 = true;
        else if (errno != EPERM && errno != EINVAL && errno != E2BIG)  // a filter that refuses it
            return -1;
    }
    return ::openat(folder, name.c_str(), flags);
}

// The name in the folder, in the spelling the folder has: the exact one first, then one of
// another letter case that the folder cache knows. Only a spelling comes from the cache: the
// name is opened in the held folder either way.
int OpenNameOfAnyCase(int folder, const std::string& folderPath, ChasePart& part, int extra)
{
    int fd = OpenOneName(folder, part.name, extra);
    if (fd >= 0 || errno != ENOENT || !part.anyCase)
        return fd;
    // The cache may hold this spelling of a name gone since: forget it, then look again.
    NoteHostPathRemoved(JoinHostName(folderPath, part.name));
    std::string actual;
    if (!FindHostNameSpelling(folderPath, part.name, part.match, actual) || actual == part.name) {
        errno = ENOENT;
        return -1;
    }
    fd = OpenOneName(folder, actual, extra);
    if (fd >= 0)
        part.name = actual;
    return fd;
}

bool ReadLinkItself(int link, std::string& target)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlinkat(link, "", buffer, sizeof buffer);
    if (length < 0)
        return false;
    if (static_cast<std::size_t>(length) >= sizeof buffer) {
        errno = ENAMETOOLONG;
        return false;
    }
    if (length == 0) {
        errno = ENOENT;
        return false;
    }
    target.assign(buffer, static_cast<std::size_t>(length));
    return true;
}

void ClearPlace(HostPlace& place)
{
    place.folder.Reset();
    place.node.Reset();
    place.name.clear();
    place.path.clear();
    place.look = {};
    place.linkFollowed = false;
    place.stoppedAtForeignLink = false;
}

} // namespace

void SetHostChaseFallbacksForTest(bool on)
{
    g_Fallbacks = on;
}

void SetHostProcFolderForTest(const std::string& folder)
{
    ProcFolder() = folder.empty() ? "/proc" : folder;
    g_ProcIsProcfs = -1;
}

void CHostDescriptor::Reset(int fd)
{
    if (m_Fd >= 0)
        ::close(m_Fd);
    m_Fd = fd;
}

bool IsForeignHostLink(const struct stat& folder, const struct stat& link)
{
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid;
}

bool ChaseHostPath(const std::string& hostPath, HostChaseEnd end, HostPlace& place)
{
    ClearPlace(place);
    if (hostPath.empty()) {
        errno = ENOENT;
        return false;
    }
    const bool absolute = hostPath.front() == '/';
    CHostDescriptor at(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!at.IsOpen())
        return false;
    std::string atPath = absolute ? "/" : "";
    std::deque<ChasePart> rest;
    SplitHostNames(hostPath, true, rest);
    int links = 0;
    bool throughLinkAtEnd = false;
    // A walk that fails names where it was headed: the name it stopped at and what would have
    // followed (a link's own name, when it may not be followed).
    const auto stop = [&](const std::string& name, int error) {
        place.path = JoinHostName(atPath, name);
        if (!place.stoppedAtForeignLink)
            for (const ChasePart& later : rest)
                place.path = JoinHostName(place.path, later.name);
        errno = error;
        return false;
    };
    while (!rest.empty()) {
        ChasePart part = std::move(rest.front());
        rest.pop_front();
        const bool last = rest.empty();
        if (part.name == ".")
            continue;
        if (part.name == "..") {
            CHostDescriptor up(::openat(at.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!up.IsOpen())
                return stop("..", errno);
            at = std::move(up);
            atPath = ParentHostFolder(atPath);
            continue;
        }
        // A folder on the way opens as one at once; anything else is looked at below.
        CHostDescriptor node;
        if (!last) {
            node.Reset(OpenNameOfAnyCase(at.Get(), atPath, part, O_DIRECTORY));
            if (node.IsOpen()) {
                at = std::move(node);
                atPath = JoinHostName(atPath, part.name);
                continue;
            }
            if (errno != ENOTDIR && errno != ELOOP)
                return stop(part.name, errno);
        }
        node.Reset(OpenNameOfAnyCase(at.Get(), atPath, part, 0));
        if (!node.IsOpen()) {
            if (errno != ENOENT || !last)
                return stop(part.name, errno);
            // Nothing there: the place of a file not made yet.
            place.folder = std::move(at);
            place.name = part.name;
            place.path = JoinHostName(atPath, part.name);
            place.linkFollowed = throughLinkAtEnd;
            return true;
        }
        struct stat look {};
        if (::fstat(node.Get(), &look) != 0)
            return stop(part.name, errno);
        if (S_ISLNK(look.st_mode) && !(last && end == HostChaseEnd::NameItself)) {
            struct stat folder {};
            if (::fstat(at.Get(), &folder) != 0)
                return stop(part.name, errno);
            if (IsForeignHostLink(folder, look)) {
                place.stoppedAtForeignLink = true;
                return stop(part.name, EACCES);
            }
            if (++links > kMostLinks)
                return stop(part.name, ELOOP);
            std::string target;
            if (!ReadLinkItself(node.Get(), target))
                return stop(part.name, errno);
            if (target.front() == '/') {
                CHostDescriptor root(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (!root.IsOpen())
                    return stop(part.name, errno);
                at = std::move(root);
                atPath.assign(1, '/');  // GCC 12 sees an overlap in = "/" that no copy has
            }
            SplitHostNames(target, false, rest);
            throughLinkAtEnd = last || throughLinkAtEnd;
            continue;
        }
        if (!last) {
            if (!S_ISDIR(look.st_mode))
                return stop(part.name, ENOTDIR);
            at = std::move(node);
            atPath = JoinHostName(atPath, part.name);
            continue;
        }
        place.folder = std::move(at);
        place.name = part.name;
        place.path = JoinHostName(atPath, part.name);
        place.node = std::move(node);
        place.look = look;
        place.linkFollowed = throughLinkAtEnd;
        return true;
    }
    // The path ends in a folder itself ("/", ".", "a/.."): it is the node, in itself.
    struct stat look {};
    CHostDescriptor self(::fcntl(at.Get(), F_DUPFD_CLOEXEC, 0));
    if (!self.IsOpen() || ::fstat(self.Get(), &look) != 0)
        return stop(".", errno);
    place.path = atPath.empty() ? "." : atPath;
    place.folder = std::move(at);
    place.name.assign(1, '.');  // as atPath above
    place.node = std::move(self);
    place.look = look;
    place.linkFollowed = throughLinkAtEnd;
    return true;
}

int ReopenHostPlace(const HostPlace& place, int flags)
{
    if (!place.Exists()) {
        errno = ENOENT;
        return -1;
    }
    if (!S_ISREG(place.look.st_mode)) {
        errno = S_ISDIR(place.look.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    // Emptied only once it is known to be the file looked at: an open with O_TRUNC would empty
    // whatever took the name first.
    const bool truncate = (flags & O_TRUNC) != 0;
    flags &= ~(O_CREAT | O_EXCL | O_DIRECTORY | O_TRUNC);
    const bool byDescriptor = !g_Fallbacks && IsProcTrusted();
    int fd = byDescriptor ? ::open(ProcPathOf(place.node.Get()).c_str(), flags | O_CLOEXEC | O_NOCTTY) : -1;
    if (!byDescriptor || (fd < 0 && errno == ENOENT)) {
        // No /proc to trust: the name once more, taken only when it is still what was looked at.
        // A link swapped in meanwhile is not followed; a FIFO is opened without waiting, and
        // closed again below.
        fd = ::openat(place.folder.Get(), place.name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd >= 0) {
            const int status = ::fcntl(fd, F_GETFL);
            if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
                ::close(fd);
                return -1;
            }
        }
    }
    if (fd < 0)
        return -1;
    struct stat now {};
    if (::fstat(fd, &now) != 0 || now.st_dev != place.look.st_dev || now.st_ino != place.look.st_ino ||
        !S_ISREG(now.st_mode)) {
        ::close(fd);
        errno = ENOENT;  // another file took the name since the look
        return -1;
    }
    if (truncate && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

bool MayReplaceAtHostPlace(const HostPlace& place)
{
    if (!place.Exists())
        return true;  // nothing there yet: it is made, not replaced
    int error = 0;
    if (FindHostFileFault(place.path, error) == HostFileFault::Replace) {
        errno = error;
        return false;
    }
    // In a sticky folder (as /tmp) only the file's owner, the folder's owner or root may take a
    // name away, whatever the file's own mode says.
    const uid_t user = ::geteuid();
    struct stat folder {};
    if (user == 0 || place.look.st_uid == user || ::fstat(place.folder.Get(), &folder) != 0 ||
        (folder.st_mode & S_ISVTX) == 0 || folder.st_uid == user)
        return true;
    errno = EPERM;
    return false;
}

std::string HostPlaceFolderPath(const HostPlace& place)
{
    if (place.folder.IsOpen() && IsProcTrusted()) {
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(ProcPathOf(place.folder.Get()).c_str(), buffer, sizeof buffer);
        if (length > 0 && static_cast<std::size_t>(length) < sizeof buffer && buffer[0] == '/')
            return std::string(buffer, static_cast<std::size_t>(length));
    }
    return HostFolderOfPath(place.path);
}

std::string HostFolderOfPath(const std::string& hostPath)
{
    const auto slash = hostPath.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}
