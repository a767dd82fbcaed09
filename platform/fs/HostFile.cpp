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

#include "platform/fs/HostChase.h"
#include "platform/fs/HostFileFault.h"
#include "platform/fs/HostPath.h"

namespace {

// The host path of an engine path; false for an empty one, which names no file.
bool ToHostPath(std::string_view enginePath, std::string& hostPath)
{
    return !enginePath.empty() && EngineToHostPath(enginePath, hostPath);
}

// The place a write under the name replaces: a link is followed to its final target (which need
// not exist yet), so the user's link stays and its target takes the content. A chain that never
// ends (a loop) has no target: the name itself is the file then. False (errno EACCES) when a link
// on the way may not be followed (IsForeignHostLink), in a folder position too.
bool ChaseWriteTarget(const std::string& hostPath, HostPlace& place)
{
    if (ChaseHostPath(hostPath, HostChaseEnd::FollowLinks, place))
        return true;
    if (errno != ELOOP || place.stoppedAtForeignLink)
        return false;
    const int error = errno;
    if (ChaseHostPath(hostPath, HostChaseEnd::NameItself, place) && place.IsLink())
        return true;
    errno = error;
    return false;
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

// True (errno set) when a test made the place's folder take no new file (HostFileFault.h).
bool IsCreateFaultInjected(const HostPlace& place)
{
    if (!AreHostFileFaultsInjected())
        return false;
    int error = 0;
    if (FindHostFileFault(HostPlaceFolderPath(place), error) != HostFileFault::Create)
        return false;
    errno = error;
    return true;
}

// Creates, exclusively, a new file of a unique name in the place's folder, so that no file of the
// user's is ever opened in its place. Its descriptor (open for writing) with its name there, or -1.
int CreateTempIn(const HostPlace& place, std::string& tempName)
{
    static std::atomic<unsigned> counter{0};
    if (IsCreateFaultInjected(place))
        return -1;
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempName = ".qls-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".tmp";
        const int fd = ::openat(place.folder.Get(), tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

std::string PathBeside(const HostPlace& place, const std::string& name)
{
    const std::string folder = HostFolderOfPath(place.path);
    return folder == "." && place.path.find('/') == std::string::npos ? name : (folder == "/" ? "/" : folder + "/") + name;
}

// Opens the regular file at the place, the one that was looked at. Anything else (FIFO, socket,
// device, folder) is reported as missing (a folder as EISDIR) without being opened.
int OpenLookedAt(const HostPlace& place, int flags)
{
    if (!place.Exists()) {
        errno = ENOENT;
        return -1;
    }
    if (!place.IsRegular()) {
        errno = S_ISDIR(place.look.st_mode) ? EISDIR : ENOENT;
        return -1;
    }
    RunHostFileStepHook(place.path);
    return ReopenHostPlace(place, flags);
}

// The regular file under the name, opened through the walk (links followed, another user's
// link in a shared folder never).
int OpenRegularFile(const std::string& hostPath, int flags)
{
    HostPlace place;
    if (!ChaseHostPath(hostPath, HostChaseEnd::FollowLinks, place))
        return -1;
    return OpenLookedAt(place, flags);
}

// False (errno set) for what a file written under the name must never replace: a folder
// (EISDIR), or a FIFO, socket or device (EINVAL), whose place the player gave it on purpose. A
// link there is only the loop that a write takes the place of.
bool IsReplaceable(const HostPlace& place)
{
    if (!place.Exists() || place.IsRegular() || place.IsLink())
        return true;
    errno = S_ISDIR(place.look.st_mode) ? EISDIR : EINVAL;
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

// renameat() of a name in a held folder over the place's name, as the host (or an injected
// fault) allows it.
bool RenameOver(int fromFolder, const std::string& fromName, const HostPlace& to)
{
    if (IsReplaceFaultInjected(to.path))
        return false;
    RunHostFileStepHook(to.path);
    return ::renameat(fromFolder, fromName.c_str(), to.folder.Get(), to.name.c_str()) == 0;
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
    const int fd = OpenRegularFile(host, O_RDONLY);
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
    HostPlace target;
    if (!ChaseWriteTarget(named, target) || !IsReplaceable(target))
        return kHostWriteOpenFailed;

    // The temporary sits beside the target, in the folder held, so that renameat() replaces it
    // in one step.
    std::string temp;
    const int fd = CreateTempIn(target, temp);
    if (fd < 0)
        return kHostWriteOpenFailed;
    // The old file's permissions stay, but its owner can always read and write the new one: a
    // file that could not be read (mode 000) would otherwise never be read again. Its set-user,
    // set-group and sticky bits do not: the new file is this user's, and another user's 6777
    // file would otherwise come back as this user's set-user program.
    if (target.IsRegular())
        (void)::fchmod(fd, (target.look.st_mode & 0777) | S_IRUSR | S_IWUSR);

    // The clean-up leaves the failure's errno for the caller's message.
    const auto dropTemp = [&](int error) {
        ::unlinkat(target.folder.Get(), temp.c_str(), 0);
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
    if (!synced || !closed || !RenameOver(target.folder.Get(), temp, target)) {
        dropTemp(errno);
        return kHostWriteCloseFailed;
    }
    NoteHostPathCreated(target.path);
    return kHostWriteOk;
}

bool DeleteHostFile(std::string_view enginePath)
{
    std::string host;
    HostPlace place;
    if (!ToHostPath(enginePath, host) || !ChaseHostPath(host, HostChaseEnd::NameItself, place))
        return false;
    if (!place.Exists()) {
        errno = ENOENT;
        return false;
    }
    // Only a file or a link is removed: a folder, FIFO, socket or device under the name was put
    // there on purpose, and the name stays with it.
    if (!place.IsRegular() && !place.IsLink()) {
        errno = S_ISDIR(place.look.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    if (::unlinkat(place.folder.Get(), place.name.c_str(), 0) != 0)
        return false;
    NoteHostPathRemoved(place.path);
    return true;
}

bool RenameHostFile(std::string_view fromEnginePath, std::string_view toEnginePath)
{
    std::string from, to;
    if (!ToHostPath(fromEnginePath, from) || !ToHostPath(toEnginePath, to))
        return false;
    HostPlace source, target;
    if (!ChaseHostPath(from, HostChaseEnd::NameItself, source))
        return false;
    if (!source.Exists()) {
        errno = ENOENT;
        return false;
    }
    if (!ChaseWriteTarget(to, target) || !IsReplaceable(target))
        return false;
    if (!RenameOver(source.folder.Get(), source.name, target))
        return false;
    NoteHostPathRemoved(source.path);
    NoteHostPathCreated(target.path);
    return true;
}

bool CanMakeHostFileBeside(std::string_view targetEnginePath, std::string& folderEnginePath)
{
    folderEnginePath.clear();
    std::string target;
    if (!ToHostPath(targetEnginePath, target)) {
        errno = EILSEQ;
        return false;
    }
    HostPlace place;
    const bool reached = ChaseWriteTarget(target, place);
    const int error = errno;
    if (!HostToEnginePath(reached ? HostPlaceFolderPath(place) : HostFolderOfPath(place.path), folderEnginePath))
        folderEnginePath.clear();
    if (!reached) {
        errno = error;
        return false;
    }
    std::string temp;
    const int fd = CreateTempIn(place, temp);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlinkat(place.folder.Get(), temp.c_str(), 0);
    return true;
}

bool IsHostForeignLink(std::string_view enginePath)
{
    std::string host;
    HostPlace place;
    return ToHostPath(enginePath, host) && !ChaseHostPath(host, HostChaseEnd::FollowLinks, place) &&
           place.stoppedAtForeignLink;
}

namespace {

bool CopyAll(int in, int out)
{
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        if (!WriteAll(out, buffer, static_cast<std::size_t>(n)))
            return false;
    }
}

} // namespace

bool SetHostFileAside(std::string_view enginePath, std::string_view asideEnginePath)
{
    std::string host, asideHost;
    if (!ToHostPath(enginePath, host) || !ToHostPath(asideEnginePath, asideHost)) {
        errno = EILSEQ;
        return false;
    }
    HostPlace place, aside;
    if (!ChaseHostPath(host, HostChaseEnd::NameItself, place) ||
        !ChaseHostPath(asideHost, HostChaseEnd::NameItself, aside))
        return false;
    if (!place.Exists()) {
        errno = ENOENT;
        return false;
    }
    if (aside.Exists()) {
        errno = EEXIST;
        return false;
    }
    if (place.IsRegular()) {
        // Moved in one step, and never over a file that is there already.
        RunHostFileStepHook(place.path);
        const int from = place.folder.Get(), to = aside.folder.Get();
        bool moved = ::renameat2(from, place.name.c_str(), to, aside.name.c_str(), RENAME_NOREPLACE) == 0;
        if (!moved && errno == EINVAL) {
            // A file system without that rename: a second name, made only where none is, then
            // the first one taken away.
            moved = ::linkat(from, place.name.c_str(), to, aside.name.c_str(), 0) == 0;
            if (moved)
                ::unlinkat(from, place.name.c_str(), 0);
        }
        if (!moved)
            return false;
        NoteHostPathRemoved(place.path);
        NoteHostPathCreated(aside.path);
        return true;
    }
    // A link stays the player's link: its target's bytes are copied to a new file beside it, and
    // the next write goes through the link as before.
    const int in = OpenRegularFile(host, O_RDONLY);
    if (in < 0)
        return false;
    const int out = ::openat(aside.folder.Get(), aside.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        errno = error;
        return false;
    }
    errno = 0;
    bool copied = CopyAll(in, out);
    const int error = errno;
    copied = copied && ::fsync(out) == 0;
    copied = ::close(out) == 0 && copied;
    ::close(in);
    if (!copied) {
        ::unlinkat(aside.folder.Get(), aside.name.c_str(), 0);
        errno = error != 0 ? error : EIO;
        return false;
    }
    NoteHostPathCreated(aside.path);
    return true;
}

bool IsHostLinkToNowhere(std::string_view enginePath)
{
    std::string host;
    HostPlace place;
    if (!ToHostPath(enginePath, host) || !ChaseHostPath(host, HostChaseEnd::NameItself, place) || !place.IsLink())
        return false;
    if (ChaseHostPath(host, HostChaseEnd::FollowLinks, place))
        return !place.Exists();
    return errno == ENOENT;
}

namespace {

// What the name leads to through its links (followLinks), or what stands at it; false when
// nothing is there or it cannot be reached.
bool LookAtHostName(std::string_view enginePath, HostPlace& place, bool followLinks = true)
{
    std::string host;
    return ToHostPath(enginePath, host) &&
           ChaseHostPath(host, followLinks ? HostChaseEnd::FollowLinks : HostChaseEnd::NameItself, place) &&
           place.Exists();
}

} // namespace

bool IsHostFileReadOnly(std::string_view enginePath)
{
    HostPlace place;
    return LookAtHostName(enginePath, place) && place.IsRegular() && (place.look.st_mode & S_IWUSR) == 0;
}

bool HostNameExists(std::string_view enginePath)
{
    HostPlace place;
    return LookAtHostName(enginePath, place, false);
}

bool HostFileExists(std::string_view enginePath, bool allowFolder)
{
    HostPlace place;
    return LookAtHostName(enginePath, place) && (place.IsRegular() || (allowFolder && S_ISDIR(place.look.st_mode)));
}

HostNodeKind GetHostNodeKind(std::string_view enginePath)
{
    HostPlace place;
    if (!LookAtHostName(enginePath, place))
        return HostNodeKind::Missing;
    return HostNodeKindOf(place.look.st_mode);
}

HostNodeKind HostNodeKindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return HostNodeKind::File;
    if (S_ISDIR(mode))
        return HostNodeKind::Folder;
    if (S_ISFIFO(mode))
        return HostNodeKind::Fifo;
    if (S_ISSOCK(mode))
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
    HostPlace place;
    if (!ChaseWriteTarget(host, place))
        return !place.stoppedAtForeignLink;  // another user's link: nothing of it is this user's to replace
    return MayReplaceAtHostPlace(place);
}

std::FILE* OpenHostStream(std::string_view enginePath, const char* mode, bool* made)
{
    if (made)
        *made = false;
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
        flags |= O_TRUNC;
    else if (mode[0] == 'a')
        flags |= O_APPEND;
    if (mode[0] != 'r') {
        int error = 0;
        if (FindHostFileFault(host, error) == HostFileFault::Append) {
            errno = error;
            return nullptr;
        }
    }
    int fd = -1;
    bool created = false;
    // A file not there at the look is made exclusively, never through whatever took its name
    // since: then the walk looks again.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        HostPlace place;
        if (!ChaseHostPath(host, HostChaseEnd::FollowLinks, place))
            return nullptr;
        if (place.Exists() || mode[0] == 'r') {
            fd = OpenLookedAt(place, flags);
            if (fd < 0)
                return nullptr;
            break;
        }
        if (IsCreateFaultInjected(place))
            return nullptr;
        RunHostFileStepHook(place.path);
        fd = ::openat(place.folder.Get(), place.name.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return nullptr;
        // Made under the name itself, not at the end of a link there.
        created = fd >= 0 && !place.linkFollowed;
        if (fd >= 0)
            NoteHostPathCreated(place.path);
    }
    if (fd < 0)
        return nullptr;
    const char* streamMode = mode[0] == 'r' ? (plus ? "r+" : "r") : mode[0] == 'w' ? (plus ? "w+" : "w") : (plus ? "a+" : "a");
    std::FILE* stream = ::fdopen(fd, streamMode);
    if (!stream) {
        ::close(fd);
        return nullptr;
    }
    if (made)
        *made = created;
    return stream;
}

bool CanAppendToHostFile(std::string_view enginePath)
{
    std::string host;
    if (!ToHostPath(enginePath, host))
        return false;
    int error = 0;
    if (FindHostFileFault(host, error) == HostFileFault::Append) {
        errno = error;
        return false;
    }
    HostPlace place;
    if (!ChaseHostPath(host, HostChaseEnd::FollowLinks, place))
        return false;
    if (!place.Exists()) {
        errno = ENOENT;
        return false;
    }
    const int fd = OpenLookedAt(place, O_WRONLY | O_APPEND);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

std::FILE* OpenHostTempStreamBeside(std::string_view targetEnginePath, std::string& tempEnginePath)
{
    tempEnginePath.clear();
    std::string target;
    if (!ToHostPath(targetEnginePath, target))
        return nullptr;
    HostPlace place;
    if (!ChaseWriteTarget(target, place))
        return nullptr;
    std::string temp;
    const int fd = CreateTempIn(place, temp);
    if (fd < 0)
        return nullptr;
    const std::string tempPath = PathBeside(place, temp);
    std::FILE* stream = ::fdopen(fd, "wb");
    if (!stream || !HostToEnginePath(tempPath, tempEnginePath)) {
        if (stream)
            std::fclose(stream);
        else
            ::close(fd);
        ::unlinkat(place.folder.Get(), temp.c_str(), 0);
        tempEnginePath.clear();
        return nullptr;
    }
    NoteHostPathCreated(tempPath);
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
