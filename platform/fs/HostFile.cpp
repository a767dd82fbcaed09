// File access by engine path: reads, safe whole-file writes, deletes and C streams.
#include "platform/fs/HostFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/fs/HostFileFault.h"
#include "platform/fs/HostPath.h"

namespace {

// The host path of an engine path; false for an empty one, which names no file.
bool ToHostPath(std::string_view enginePath, std::string& hostPath)
{
    return !enginePath.empty() && EngineToHostPath(enginePath, hostPath);
}

std::string FolderOf(const std::string& hostPath)
{
    auto slash = hostPath.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

// Whether following the link would break the kernel's protected-symlink rule: in a sticky,
// world-writable folder (as /tmp) a link is followed only when it belongs to this user or to the
// folder's owner. Anyone may put a link there, so another user's link could make a write land in
// a file of that user's choosing. The rule is kept here too, where the kernel's own may be off and
// where links are followed by hand.
bool IsForeignLink(const std::string& linkPath, const struct stat& link)
{
    struct stat folder {};
    if (::stat(FolderOf(linkPath).c_str(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid;
}

// The file a write under hostPath replaces: a symbolic link is followed to its final target
// (which need not exist yet), so the user's link stays and its target takes the content. A
// chain that never ends (a loop) has no target: the name itself is the file then. False (errno
// EACCES) when a link of the chain may not be followed (IsForeignLink): nothing is to be written
// or read through it.
bool FollowLinks(const std::string& hostPath, std::string& target)
{
    std::string path = hostPath;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = path;
            return true;
        }
        if (IsForeignLink(path, st)) {
            target = path;
            errno = EACCES;
            return false;
        }
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) {
            target = path;
            return true;
        }
        const std::string next(buffer, static_cast<std::size_t>(length));
        path = next.front() == '/' ? next : FolderOf(path) + "/" + next;
    }
    target = hostPath;
    return true;
}

bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t count)
{
    while (count > 0) {
        ssize_t n = ::write(fd, bytes, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

// The folder without "." and ".." and links in its path, when it exists.
std::string CanonicalFolder(const std::string& folder)
{
    std::string canonical = folder;
    if (char* real = ::realpath(folder.c_str(), nullptr)) {
        canonical = real;
        std::free(real);
    }
    return canonical;
}

// True (errno set) when a test made the folder take no new file (HostFileFault.h).
bool IsCreateFaultInjected(const std::string& folder)
{
    if (!AreHostFileFaultsInjected())
        return false;
    int error = 0;
    if (FindHostFileFault(CanonicalFolder(folder), error) != HostFileFault::Create)
        return false;
    errno = error;
    return true;
}

// Creates, exclusively, a new file of a unique name in the folder of the host path target,
// so that no file of the user's is ever opened in its place. Its descriptor (open for
// writing) with its host path in temp, or -1.
int CreateTempBeside(const std::string& target, std::string& temp)
{
    static std::atomic<unsigned> counter{0};
    const std::string folder = FolderOf(target);
    if (IsCreateFaultInjected(folder))
        return -1;
    for (int attempt = 0; attempt < 16; ++attempt) {
        temp = folder + "/.qls-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Opens a host path as a regular file only. Anything that is not a regular file (FIFO, socket,
// device, folder) is reported as missing (a folder as EISDIR) without being opened; one put
// there between the look and the open is closed again, and O_NONBLOCK keeps that open of a
// FIFO without a writer (or a reader) from blocking for good.
// Blocking mode is restored before the descriptor is handed out.
int OpenRegularFile(const std::string& hostPath, int flags, mode_t mode = 0666)
{
    // Another user's link is never followed, not even to read what it leads to.
    std::string target;
    if (!FollowLinks(hostPath, target))
        return -1;
    // What is there is looked at first: a device is never opened, not even to be refused.
    struct stat seen {};
    if (::stat(hostPath.c_str(), &seen) == 0 && !S_ISREG(seen.st_mode)) {
        errno = S_ISDIR(seen.st_mode) ? EISDIR : ENOENT;
        return -1;
    }
    const int fd = ::open(hostPath.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        if (errno == ENXIO)  // a FIFO opened for writing with no reader
            errno = ENOENT;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = S_ISDIR(st.st_mode) ? EISDIR : ENOENT;
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// False (errno set) for what a file written under the name must never replace: a folder
// (EISDIR), or a FIFO, socket or device (EINVAL), whose place the player gave it on purpose.
bool IsReplaceable(const struct stat& st)
{
    if (S_ISREG(st.st_mode))
        return true;
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return false;
}

// True when a test made the file one this user may not replace (HostFileFault.h), errno set.
bool IsReplaceFaultInjected(const std::string& target)
{
    int error = 0;
    if (FindHostFileFault(target, error) != HostFileFault::Replace)
        return false;
    errno = error;
    return true;
}

// rename() over the target, as the host (or an injected fault) allows it.
bool RenameOver(const std::string& from, const std::string& to)
{
    return !IsReplaceFaultInjected(to) && ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

HostFile::HostFile(int descriptor) : m_Descriptor(descriptor) {}

HostFile::~HostFile()
{
    Close();
}

std::unique_ptr<HostFile> HostFile::OpenRead(std::string_view enginePath)
{
    std::string host;
    if (!ToHostPath(enginePath, host))
        return nullptr;
    int error = 0;
    const HostFileFault fault = FindHostFileFault(host, error);
    if (fault == HostFileFault::Open) {
        errno = error;
        return nullptr;
    }
    int fd = OpenRegularFile(host, O_RDONLY);
    if (fd < 0 && errno == ENOENT) {
        // The cache may name a file deleted behind its back: forget it and look again.
        NoteHostPathRemoved(host);
        if (EngineToHostPath(enginePath, host))
            fd = OpenRegularFile(host, O_RDONLY);
    }
    if (fd < 0)
        return nullptr;
    std::unique_ptr<HostFile> file(new HostFile(fd));
    if (fault == HostFileFault::Read)
        file->m_ReadError = error;
    return file;
}

bool HostFile::Size(std::uint64_t& size) const
{
    struct stat st {};
    if (m_Descriptor < 0 || ::fstat(m_Descriptor, &st) != 0)
        return false;
    size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

std::int64_t HostFile::Read(void* buffer, std::size_t count)
{
    if (m_Descriptor < 0)
        return -1;
    if (m_ReadError != 0) {
        errno = m_ReadError;
        return -1;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::read(m_Descriptor, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

bool HostFile::ReadExact(void* buffer, std::size_t count)
{
    return Read(buffer, count) == static_cast<std::int64_t>(count);
}

bool HostFile::Seek(std::uint64_t offset)
{
    if (m_Descriptor < 0 || offset > static_cast<std::uint64_t>(INT64_MAX))
        return false;
    if (m_ReadError != 0) {
        errno = m_ReadError;
        return false;
    }
    return ::lseek(m_Descriptor, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

std::uint64_t HostFile::Tell() const
{
    if (m_Descriptor < 0)
        return 0;
    off_t pos = ::lseek(m_Descriptor, 0, SEEK_CUR);
    return pos < 0 ? 0 : static_cast<std::uint64_t>(pos);
}

bool HostFile::Close()
{
    if (m_Descriptor < 0)
        return true;
    int fd = m_Descriptor;
    m_Descriptor = -1;
    return ::close(fd) == 0;
}

int WriteHostFileSafely(std::string_view enginePath, const void* bytes, std::size_t count)
{
    std::string named;
    if (!ToHostPath(enginePath, named)) {
        errno = EILSEQ;
        return kHostWriteOpenFailed;
    }
    int injected = 0;
    const bool writeFails = FindHostFileFault(named, injected) == HostFileFault::Write;
    std::string target;
    if (!FollowLinks(named, target))
        return kHostWriteOpenFailed;
    struct stat old {};
    bool hadTarget = ::stat(target.c_str(), &old) == 0;
    if (hadTarget && !IsReplaceable(old))
        return kHostWriteOpenFailed;

    // The temporary sits beside the target so that rename() replaces it in one step.
    std::string temp;
    const int fd = CreateTempBeside(target, temp);
    if (fd < 0)
        return kHostWriteOpenFailed;
    // The old file's permissions stay, but its owner can always read and write the new one: a
    // file that could not be read (mode 000) would otherwise never be read again.
    if (hadTarget)
        (void)::fchmod(fd, (old.st_mode & 07777) | S_IRUSR | S_IWUSR);

    // The clean-up leaves the failure's errno for the caller's message.
    const auto dropTemp = [&temp](int error) {
        ::unlink(temp.c_str());
        errno = error;
    };
    if (writeFails || !WriteAll(fd, static_cast<const std::uint8_t*>(bytes), count)) {
        const int error = writeFails ? injected : errno;
        ::close(fd);
        dropTemp(error);
        return kHostWriteWriteFailed;
    }
    bool synced = ::fsync(fd) == 0;
    bool closed = ::close(fd) == 0;
    if (!synced || !closed || !RenameOver(temp, target)) {
        dropTemp(errno);
        return kHostWriteCloseFailed;
    }
    NoteHostPathCreated(target);
    return kHostWriteOk;
}

bool DeleteHostFile(std::string_view enginePath)
{
    std::string host;
    if (!ToHostPath(enginePath, host))
        return false;
    // Only a file or a link is removed: a folder, FIFO, socket or device under the name was put
    // there on purpose, and the name stays with it.
    struct stat st {};
    if (::lstat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    if (::unlink(host.c_str()) != 0)
        return false;
    NoteHostPathRemoved(host);
    return true;
}

bool RenameHostFile(std::string_view fromEnginePath, std::string_view toEnginePath)
{
    std::string from, to;
    if (!ToHostPath(fromEnginePath, from) || !ToHostPath(toEnginePath, to))
        return false;
    if (!FollowLinks(std::string(to), to))
        return false;
    struct stat old {};
    if (::stat(to.c_str(), &old) == 0 && !IsReplaceable(old))
        return false;
    if (!RenameOver(from, to))
        return false;
    NoteHostPathRemoved(from);
    NoteHostPathCreated(to);
    return true;
}

bool CanMakeHostFileBeside(std::string_view targetEnginePath, std::string& folderEnginePath)
{
    folderEnginePath.clear();
    std::string target, temp;
    if (!ToHostPath(targetEnginePath, target)) {
        errno = EILSEQ;
        return false;
    }
    std::string final;
    const bool followed = FollowLinks(target, final);
    if (!HostToEnginePath(CanonicalFolder(FolderOf(final)), folderEnginePath))
        folderEnginePath.clear();
    if (!followed)
        return false;
    const int fd = CreateTempBeside(final, temp);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(temp.c_str());
    return true;
}

bool IsHostForeignLink(std::string_view enginePath)
{
    std::string host, target;
    return ToHostPath(enginePath, host) && !FollowLinks(host, target);
}

bool SetHostFileAside(std::string_view enginePath, std::string_view asideEnginePath)
{
    std::string host, aside, target;
    if (!ToHostPath(enginePath, host) || !ToHostPath(asideEnginePath, aside)) {
        errno = EILSEQ;
        return false;
    }
    struct stat st {};
    if (::lstat(host.c_str(), &st) != 0)
        return false;
    if (S_ISREG(st.st_mode)) {
        // Moved in one step, and never over a file that is there already.
        bool moved = ::renameat2(AT_FDCWD, host.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0;
        if (!moved && errno == EINVAL) {
            // A file system without that rename: a second name, made only where none is, then
            // the first one taken away.
            moved = ::link(host.c_str(), aside.c_str()) == 0;
            if (moved)
                ::unlink(host.c_str());
        }
        if (!moved)
            return false;
        NoteHostPathRemoved(host);
        NoteHostPathCreated(aside);
        return true;
    }
    // A link stays the player's link: its target's bytes are copied to a new file beside it, and
    // the next write goes through the link as before.
    const int in = OpenRegularFile(host, O_RDONLY);
    if (in < 0)
        return false;
    const int out = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        errno = error;
        return false;
    }
    bool copied = true;
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            copied = n == 0;
            break;
        }
        if (!WriteAll(out, buffer, static_cast<std::size_t>(n))) {
            copied = false;
            break;
        }
    }
    const int error = errno;
    copied = copied && ::fsync(out) == 0;
    copied = ::close(out) == 0 && copied;
    ::close(in);
    if (!copied) {
        ::unlink(aside.c_str());
        errno = error != 0 ? error : EIO;
        return false;
    }
    NoteHostPathCreated(aside);
    return true;
}

bool IsHostLinkToNowhere(std::string_view enginePath)
{
    std::string host;
    if (!ToHostPath(enginePath, host))
        return false;
    struct stat st {};
    if (::lstat(host.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return false;
    return ::stat(host.c_str(), &st) != 0 && errno == ENOENT;
}

bool IsHostFileReadOnly(std::string_view enginePath)
{
    std::string host;
    if (!ToHostPath(enginePath, host))
        return false;
    struct stat st {};
    return ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) == 0;
}

namespace {

// stat() of the name, or of what its links lead to (followLinks); false when nothing is there.
bool StatHostName(std::string_view enginePath, struct stat& st, bool followLinks = true)
{
    const auto statOf = [&st, followLinks](const std::string& host) {
        return (followLinks ? ::stat(host.c_str(), &st) : ::lstat(host.c_str(), &st)) == 0;
    };
    std::string host;
    if (!ToHostPath(enginePath, host))
        return false;
    if (statOf(host))
        return true;
    if (errno != ENOENT)
        return false;
    NoteHostPathRemoved(host);  // a stale cache entry: look again
    return EngineToHostPath(enginePath, host) && statOf(host);
}

} // namespace

bool HostNameExists(std::string_view enginePath)
{
    struct stat st {};
    return StatHostName(enginePath, st, false);
}

bool HostFileExists(std::string_view enginePath, bool allowFolder)
{
    struct stat st {};
    return StatHostName(enginePath, st) && (S_ISREG(st.st_mode) || (allowFolder && S_ISDIR(st.st_mode)));
}

HostNodeKind GetHostNodeKind(std::string_view enginePath)
{
    struct stat st {};
    if (!StatHostName(enginePath, st))
        return HostNodeKind::Missing;
    if (S_ISREG(st.st_mode))
        return HostNodeKind::File;
    if (S_ISDIR(st.st_mode))
        return HostNodeKind::Folder;
    if (S_ISFIFO(st.st_mode))
        return HostNodeKind::Fifo;
    if (S_ISSOCK(st.st_mode))
        return HostNodeKind::Socket;
    return HostNodeKind::Device;
}

bool IsHostSpecialFile(std::string_view enginePath)
{
    const HostNodeKind kind = GetHostNodeKind(enginePath);
    return kind != HostNodeKind::Missing && kind != HostNodeKind::File && kind != HostNodeKind::Folder;
}

bool CanReplaceHostFile(std::string_view enginePath)
{
    std::string host;
    if (!ToHostPath(enginePath, host))
        return true;
    std::string target;
    if (!FollowLinks(host, target))
        return false;  // another user's link: nothing of it is this user's to replace
    struct stat file {}, folder {};
    if (::lstat(target.c_str(), &file) != 0)
        return true;  // nothing there yet: it is made, not replaced
    if (IsReplaceFaultInjected(target))
        return false;
    // In a sticky folder (as /tmp) only the file's owner, the folder's owner or root may take a
    // name away, whatever the file's own mode says.
    const uid_t user = ::geteuid();
    if (user == 0 || file.st_uid == user || ::stat(FolderOf(target).c_str(), &folder) != 0 ||
        (folder.st_mode & S_ISVTX) == 0 || folder.st_uid == user)
        return true;
    errno = EPERM;
    return false;
}

std::FILE* OpenHostStream(std::string_view enginePath, const char* mode)
{
    if (!mode || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a'))
        return nullptr;
    std::string host;
    if (!ToHostPath(enginePath, host))
        return nullptr;
    bool plus = false;
    for (const char* m = mode + 1; *m; ++m)
        plus |= *m == '+';
    // fopen()'s own flags for the mode, opened here so that only a regular file is taken.
    int flags = plus ? O_RDWR : (mode[0] == 'r' ? O_RDONLY : O_WRONLY);
    if (mode[0] == 'w')
        flags |= O_CREAT | O_TRUNC;
    else if (mode[0] == 'a')
        flags |= O_CREAT | O_APPEND;
    if (mode[0] != 'r' && AreHostFileFaultsInjected()) {
        int error = 0;
        if (FindHostFileFault(host, error) == HostFileFault::Append) {
            errno = error;
            return nullptr;
        }
        // A file not there yet is made in its final target's folder.
        std::string made;
        (void)FollowLinks(host, made);
        struct stat st {};
        if (::stat(made.c_str(), &st) != 0 && errno == ENOENT && IsCreateFaultInjected(FolderOf(made)))
            return nullptr;
    }
    const int fd = OpenRegularFile(host, flags);
    if (fd < 0)
        return nullptr;
    const char* streamMode = mode[0] == 'r' ? (plus ? "r+" : "r") : mode[0] == 'w' ? (plus ? "w+" : "w") : (plus ? "a+" : "a");
    std::FILE* stream = ::fdopen(fd, streamMode);
    if (!stream) {
        ::close(fd);
        return nullptr;
    }
    if (mode[0] != 'r')
        NoteHostPathCreated(host);
    return stream;
}

std::FILE* OpenHostTempStreamBeside(std::string_view targetEnginePath, std::string& tempEnginePath)
{
    tempEnginePath.clear();
    std::string target, temp;
    if (!ToHostPath(targetEnginePath, target))
        return nullptr;
    std::string final;
    if (!FollowLinks(target, final))
        return nullptr;
    const int fd = CreateTempBeside(final, temp);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(fd, "wb");
    if (!stream || !HostToEnginePath(temp, tempEnginePath)) {
        if (stream)
            std::fclose(stream);
        else
            ::close(fd);
        ::unlink(temp.c_str());
        tempEnginePath.clear();
        return nullptr;
    }
    NoteHostPathCreated(temp);
    return stream;
}

bool CreateHostTempFile(std::string& enginePath)
{
    enginePath.clear();
    const char* dir = std::getenv("TMPDIR");
    std::string folder = (dir && *dir == '/') ? dir : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::string pattern = folder + "/QLSXXXXXX.tmp";
    int fd = ::mkostemps(pattern.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    if (!HostToEnginePath(pattern, enginePath)) {
        ::unlink(pattern.c_str());
        return false;
    }
    NoteHostPathCreated(pattern);
    return true;
}
