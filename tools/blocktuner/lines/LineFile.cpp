#include "tools/blocktuner/lines/LineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <climits>
#include <cstdio>

#include "platform/fs/ReplaceName.h"
#include "tools/blocktuner/lines/ProjectLines.h"

namespace {

QLineFileFault g_Fault = QLineFileFault::kNone;

bool Fails(QLineFileFault step)
{
    if (g_Fault != step)
        return false;
    errno = EIO;
    return true;
}

}  // namespace

void SetLineFileFaultForTest(QLineFileFault fault)
{
    g_Fault = fault;
}

QLinesRead ReadWholeFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    if (path.empty())
        return QLinesRead::kUnreadable;
    // O_NONBLOCK: a FIFO must not hold the open until a writer comes; only a regular file of
    // a project file's size is read (a link to a device could yield bytes without end).
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? QLinesRead::kMissing : QLinesRead::kUnreadable;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<std::uint64_t>(st.st_size) <= kMaxProjectFileBytes;
    if (ok) {
        const int status = ::fcntl(fd, F_GETFL);
        ok = status >= 0 && ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == 0;
    }
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || Fails(QLineFileFault::kRead)) {   // an I/O error
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // The file may grow while it is read: the bound holds for what is read, too.
        ok = bytes.size() + static_cast<std::size_t>(n) <= kMaxProjectFileBytes;
        if (ok)
            bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!ok)
        bytes.clear();
    return ok ? QLinesRead::kRead : QLinesRead::kUnreadable;
}

bool ReplaceFile(const std::string& path, std::string_view bytes)
{
    if (path.empty())
        return false;
    // The name itself is replaced: a Game.qls that is a link gives way to the new file, and
    // what it leads to (a folder from someone else may link anywhere) is never written.
    CHostNameReplacement file;
    if (Fails(QLineFileFault::kOpen) || !file.CreateAt(path))
        return false;
    if (Fails(QLineFileFault::kWrite) || !file.Write(bytes.data(), bytes.size()))
        return false;
    if (!file.Finish() || Fails(QLineFileFault::kClose))
        return false;
    return !Fails(QLineFileFault::kRename) && file.Replace();
}
