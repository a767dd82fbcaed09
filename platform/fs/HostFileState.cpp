#include "platform/fs/HostFileState.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/fs/HostChase.h"
#include "platform/fs/HostFileFault.h"
#include "platform/fs/HostPath.h"

namespace {

// Whether the file looked at reads to its end; what it holds is not kept. errno tells why not.
bool ReadsToItsEnd(const HostPlace& place, const std::string& host)
{
    int injected = 0;
    const HostFileFault fault = FindHostFileFault(host, injected);
    if (fault == HostFileFault::Open) {
        errno = injected;
        return false;
    }
    RunHostFileStepHook(place.path);
    const int fd = ReopenHostPlace(place, O_RDONLY);
    if (fd < 0)
        return false;
    if (fault == HostFileFault::Read) {
        ::close(fd);
        errno = injected;
        return false;
    }
    std::uint8_t buffer[65536];
    ssize_t read = 0;
    while ((read = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (read < 0 && errno != EINTR)
            break;
    }
    const int error = errno;
    ::close(fd);
    errno = error;
    return read == 0;
}

} // namespace

HostFileLook LookAtHostFile(std::string_view enginePath)
{
    HostFileLook look;
    std::string host;
    if (enginePath.empty() || !EngineToHostPath(enginePath, host))
        return look;
    // One walk: every later step is about what it found.
    HostPlace place;
    if (!ChaseHostPath(host, HostChaseEnd::FollowLinks, place)) {
        // Another user's link comes first, wherever on the way: what it leads to is never looked at.
        if (place.stoppedAtForeignLink) {
            look.state = HostFileState::ForeignLink;
        } else if (errno == ELOOP) {
            // A link that never ends cannot be read.
            look.state = HostFileState::Unreadable;
            look.error = ELOOP;
        }
        // Else nothing reachable is there: a link whose target's folder is missing is a file
        // not made yet too.
        return look;
    }
    if (!place.Exists())
        return look;  // nothing, or a link to a file not made yet
    look.kind = HostNodeKindOf(place.look.st_mode);
    if (look.kind != HostNodeKind::File) {
        look.state = HostFileState::NoRegularFile;
        return look;
    }
    if (!MayReplaceAtHostPlace(place)) {
        look.state = HostFileState::OthersFile;
        return look;
    }
    errno = 0;
    if (!ReadsToItsEnd(place, host)) {
        look.state = HostFileState::Unreadable;
        look.error = errno != 0 ? errno : EIO;
        return look;
    }
    look.state = (place.look.st_mode & S_IWUSR) == 0 ? HostFileState::ReadOnly : HostFileState::Regular;
    return look;
}
