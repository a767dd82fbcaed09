#include "tools/blocktuner/lines/LineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <climits>
#include <cstdio>

#include "platform/fs/HostChase.h"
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
    // Reached by the walk of the host file layer: links followed by hand, another user's link in
    // a shared folder never, wherever on the way. Only a regular file of a project file's size is
    // opened (a FIFO would hold the open until a writer comes, a device yield bytes without end),
    // and it is the very file looked at.
    HostPlace place;
    if (!ChaseHostPath(path, HostChaseEnd::FollowLinks, place))
        return errno == ENOENT ? QLinesRead::kMissing : QLinesRead::kUnreadable;
    if (!place.Exists())
        return QLinesRead::kMissing;
    if (!place.IsRegular() || static_cast<std::uint64_t>(place.look.st_size) > kMaxProjectFileBytes) {
        // errno tells why where it can (a failed save names it): not from the walk's own steps.
        errno = S_ISDIR(place.look.st_mode) ? EISDIR : place.IsRegular() ? EFBIG : 0;
        return QLinesRead::kUnreadable;
    }
    const int fd = ReopenHostPlace(place, O_RDONLY);
    if (fd < 0)
        return QLinesRead::kUnreadable;
    bool ok = true;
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
        else
            errno = EFBIG;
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
