// Tool outputs that replace the name itself, never what a link there leads to.
#include "platform/fs/ReplaceName.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/fs/HostFile.h"
#include "platform/fs/HostPath.h"

namespace {

std::string FolderOfName(const std::string& hostPath)
{
    const auto slash = hostPath.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

HostNameKind KindOf(const struct stat& st)
{
    if (S_ISREG(st.st_mode))
        return HostNameKind::File;
    if (S_ISLNK(st.st_mode))
        return HostNameKind::Link;
    if (S_ISDIR(st.st_mode))
        return HostNameKind::Folder;
    return HostNameKind::Special;
}

// False (errno set) for what stands at the name and is never replaced: a folder (EISDIR), a
// FIFO, a socket or a device (EINVAL).
bool MayReplace(const std::string& hostPath)
{
    switch (GetHostNameKindAt(hostPath)) {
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
    struct stat st {};
    if (hostPath.empty() || ::lstat(hostPath.c_str(), &st) != 0)
        return HostNameKind::Missing;
    return KindOf(st);
}

HostNameKind GetHostNameKind(std::string_view enginePath)
{
    std::string host;
    if (enginePath.empty() || !EngineToHostPath(enginePath, host))
        return HostNameKind::Missing;
    HostNameKind kind = GetHostNameKindAt(host);
    if (kind == HostNameKind::Missing) {
        // The cache may still name an entry gone since: look again.
        NoteHostPathRemoved(host);
        if (EngineToHostPath(enginePath, host))
            kind = GetHostNameKindAt(host);
    }
    return kind;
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
    m_Name = hostPath;
    // Beside the name itself (a link's target may lie anywhere), so that rename() puts it in
    // the name's place in one step.
    const std::string folder = FolderOfName(hostPath);
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 16 && m_Descriptor < 0; ++attempt) {
        const std::string temp = folder + "/.qls-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(counter.fetch_add(1)) + ".tmp";
        m_Descriptor = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (m_Descriptor >= 0)
            m_Temp = temp;
        else if (errno != EEXIST)
            return false;
    }
    if (m_Descriptor < 0)
        return false;
    // A file rewritten keeps who may read and write it; a new one (also in a link's place)
    // has what the umask gives.
    struct stat old {};
    if (::lstat(hostPath.c_str(), &old) == 0 && S_ISREG(old.st_mode) && ::fchmod(m_Descriptor, old.st_mode & 07777) != 0) {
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
    // rename() takes the name's own entry: a link there is replaced, not followed.
    if (!MayReplace(m_Name) || ::rename(m_Temp.c_str(), m_Name.c_str()) != 0) {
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
        ::unlink(m_Temp.c_str());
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
    if (!MayReplace(hostPath) || !file.CreateAt(hostPath))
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
