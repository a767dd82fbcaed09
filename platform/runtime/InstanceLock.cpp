// Named locks as flock'ed files in the user's runtime folder.
#include "platform/runtime/InstanceLock.h"
#include "platform/text/Cp932Text.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>


namespace {

// A folder of the user's own: a real folder (not a link), owned by the user, closed to others.
bool IsPrivateFolder(const std::string& folder)
{
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

std::string LockFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/' && IsPrivateFolder(runtime))
        return runtime;
    std::string folder = "/tmp/qls-" + std::to_string(::getuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    return IsPrivateFolder(folder) ? folder : std::string();
}

// FNV-1a, 64 bits: a stable short name for long or unconvertible lock names.
std::uint64_t Hash(std::string_view bytes)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

} // namespace

std::string HostInstanceLock::LockFilePath(std::string_view name)
{
    std::string folder = LockFolder();
    if (folder.empty())
        return {};
    std::string file;
    if (!Cp932ToUtf8(name, file))
        file.clear();
    for (char& c : file)
        if (c == '/')
            c = '+';
    constexpr std::size_t kMaxName = 200;  // well under NAME_MAX with the suffix
    if (file.empty() || file.size() > kMaxName || file == "." || file == ".." || file.find('\0') != std::string::npos) {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Hash(name)));
        file = std::string("hashed-") + hex;
    }
    return folder + "/" + file + ".lock";
}

int HostInstanceLock::Open(std::string_view name)
{
    Close();
    std::string path = LockFilePath(name);
    if (path.empty())
        return -1;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? 1 : -1;
    }
    m_Descriptor = fd;
    return 0;
}

void HostInstanceLock::Close()
{
    if (m_Descriptor >= 0) {
        ::close(m_Descriptor);  // drops the flock
        m_Descriptor = -1;
    }
}
