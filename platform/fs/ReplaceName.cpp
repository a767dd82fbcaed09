// Tool outputs that replace the name itself, never what a link there leads to.
#include "platform/fs/ReplaceName.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/fs/HostFile.h"
#include "platform/fs/HostFileFault.h"
#include "platform/fs/HostPath.h"

namespace {

HostNameKind NameKindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return HostNameKind::File;
    if (S_ISLNK(mode))
        return HostNameKind::Link;
    if (S_ISDIR(mode))
        return HostNameKind::Folder;
    return HostNameKind::Special;
}

// False (errno set) for what stands at the name and is never replaced: a folder (EISDIR), a
// FIFO, a socket or a device (EINVAL).
bool MayReplace(HostNameKind kind)
{
    switch (kind) {
    case HostNameKind::Folder:
        errno = EISDIR;
        return false;
    case HostNameKind::Special:
        errno = EINVAL;
        return false;
    default:
        return true;
    }
}

// What stands at the name in the held folder now, a link not followed.
HostNameKind KindInFolder(int folder, const std::string& name)
{
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return HostNameKind::Missing;
    return NameKindOf(st.st_mode);
}

bool ToHost(std::string_view enginePath, std::string& hostPath)
{
    if (!enginePath.empty() && EngineToHostPath(enginePath, hostPath))
        return true;
    errno = enginePath.empty() ? ENOENT : EILSEQ;
    return false;
}

} // namespace

HostNameKind GetHostNameKindAt(const std::string& hostPath)
{
    HostPlace place;
    if (hostPath.empty() || !ChaseHostPath(hostPath, HostChaseEnd::NameItself, place) || !place.Exists())
        return HostNameKind::Missing;
    return NameKindOf(place.look.st_mode);
}

HostNameKind GetHostNameKind(std::string_view enginePath)
{
    std::string host;
    if (enginePath.empty() || !EngineToHostPath(enginePath, host))
        return HostNameKind::Missing;
    return GetHostNameKindAt(host);
}

CHostNameReplacement::~CHostNameReplacement()
{
    GiveUp();
}

bool CHostNameReplacement::Create(std::string_view enginePath)
{
    std::string host;
    return ToHost(enginePath, host) && CreateAt(host);
}

bool CHostNameReplacement::CreateAt(const std::string& hostPath)
{
    GiveUp();
    if (hostPath.empty()) {
        errno = ENOENT;
        return false;
    }
    HostPlace place;
    if (!ChaseHostPath(hostPath, HostChaseEnd::NameItself, place))
        return false;
    if (place.name == ".") {
        errno = EISDIR;
        return false;
    }
    m_Name = place.path;
    m_NameInFolder = place.name;
    m_Folder = std::move(place.folder);
    // Beside the name itself (a link's target may lie anywhere), so that renameat() puts it in
    // the name's place in one step.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 16 && m_Descriptor < 0; ++attempt) {
        const std::string temp = ".qls-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".tmp";
        m_Descriptor = ::openat(m_Folder.Get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (m_Descriptor >= 0)
            m_Temp = temp;
        else if (errno != EEXIST)
            return false;
    }
    if (m_Descriptor < 0)
        return false;
    // A file rewritten keeps who may read and write it, not its set-user, set-group or sticky
    // bits (the new file is this user's); a new one (also in a link's place) has what the umask
    // gives.
    if (place.IsRegular() && ::fchmod(m_Descriptor, place.look.st_mode & 0777) != 0) {
        const int error = errno;
        GiveUp();
        errno = error;
        return false;
    }
    return true;
}
bool CHostNameReplacement::Write(const void* bytes, std::size_t count)
{
    if (m_Descriptor < 0) {
        errno = EBADF;
        return false;
    }
    const auto* at = static_cast<const std::uint8_t*>(bytes);
    while (count > 0) {
        const ssize_t n = ::write(m_Descriptor, at, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        at += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

bool CHostNameReplacement::Finish()
{
    if (m_Descriptor < 0) {
        errno = EBADF;
        return false;
    }
    const bool synced = ::fsync(m_Descriptor) == 0;
    const int error = errno;
    const bool closed = ::close(m_Descriptor) == 0;
    m_Descriptor = -1;
    if (!synced)
        errno = error;
    return synced && closed;
}

bool CHostNameReplacement::Replace()
{
    if (m_Temp.empty() || (m_Descriptor >= 0 && !Finish())) {
        if (m_Temp.empty())
            errno = EBADF;
        return false;
    }
    // renameat() takes the name's own entry: a link there is replaced, not followed. What took
    // the name while the file was written is looked at once more.
    RunHostFileStepHook(m_Name);
    if (!MayReplace(KindInFolder(m_Folder.Get(), m_NameInFolder)) ||
        ::renameat(m_Folder.Get(), m_Temp.c_str(), m_Folder.Get(), m_NameInFolder.c_str()) != 0) {
        const int error = errno;
        GiveUp();
        errno = error;
        return false;
    }
    NoteHostPathCreated(m_Name);
    m_Temp.clear();
    return true;
}

void CHostNameReplacement::GiveUp()
{
    const int error = errno;
    if (m_Descriptor >= 0) {
        ::close(m_Descriptor);
        m_Descriptor = -1;
    }
    if (!m_Temp.empty()) {
        ::unlinkat(m_Folder.Get(), m_Temp.c_str(), 0);
        m_Temp.clear();
    }
    errno = error;
}

int ReplaceHostNameAt(const std::string& hostPath, const void* bytes, std::size_t count)
{
    if (hostPath.empty()) {
        errno = ENOENT;
        return kHostWriteOpenFailed;
    }
    CHostNameReplacement file;
    if (!MayReplace(GetHostNameKindAt(hostPath)) || !file.CreateAt(hostPath))
        return kHostWriteOpenFailed;
    if (!file.Write(bytes, count))
        return kHostWriteWriteFailed;
    if (!file.Finish() || !file.Replace())
        return kHostWriteCloseFailed;
    return kHostWriteOk;
}

int ReplaceHostName(std::string_view enginePath, const void* bytes, std::size_t count)
{
    std::string host;
    if (!ToHost(enginePath, host))
        return kHostWriteOpenFailed;
    return ReplaceHostNameAt(host, bytes, count);
}
