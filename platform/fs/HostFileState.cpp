#include "platform/fs/HostFileState.h"

#include <cerrno>
#include <cstdint>
#include <memory>

namespace {

// Whether the file reads to its end; what it holds is not kept. errno tells why not.
bool ReadsToItsEnd(std::string_view enginePath)
{
    std::unique_ptr<HostFile> file = HostFile::OpenRead(enginePath);
    if (!file)
        return false;
    std::uint8_t buffer[65536];
    std::int64_t read = 0;
    while ((read = file->Read(buffer, sizeof buffer)) > 0) {
    }
    return read == 0;
}

} // namespace

HostFileLook LookAtHostFile(std::string_view enginePath)
{
    HostFileLook look;
    if (!HostNameExists(enginePath))
        return look;
    // Another user's link comes first: what it leads to is never looked at.
    if (IsHostForeignLink(enginePath)) {
        look.state = HostFileState::ForeignLink;
        return look;
    }
    look.kind = GetHostNodeKind(enginePath);
    if (look.kind == HostNodeKind::Missing) {
        // A link that leads nowhere is a file not made yet; one that never ends cannot be read.
        look.state = IsHostLinkToNowhere(enginePath) ? HostFileState::Missing : HostFileState::Unreadable;
        look.error = look.state == HostFileState::Unreadable ? ELOOP : 0;
        return look;
    }
    if (look.kind != HostNodeKind::File) {
        look.state = HostFileState::NoRegularFile;
        return look;
    }
    if (!CanReplaceHostFile(enginePath)) {
        look.state = HostFileState::OthersFile;
        return look;
    }
    errno = 0;
    if (!ReadsToItsEnd(enginePath)) {
        look.state = HostFileState::Unreadable;
        look.error = errno != 0 ? errno : EIO;
        return look;
    }
    look.state = IsHostFileReadOnly(enginePath) ? HostFileState::ReadOnly : HostFileState::Regular;
    return look;
}
