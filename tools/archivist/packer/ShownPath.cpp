/*
 * Turns a member's engine path into the host text the packer's messages show. Both paths go
 * through EngineToHostPath, the folder is given a trailing "/", and a file below that folder loses
 * it as a prefix. When a conversion fails, ShownMemberPath shows the engine file without the
 * engine folder, and ShownHostMemberPath shows the whole host file.
 */
#include "tools/archivist/packer/ShownPath.h"

#include "platform/fs/HostPath.h"
#include "platform/fs/HostPathForMessage.h"

namespace {

// hostFile relative to hostFolder when below it, as code page 932 message text.
std::string ShownBelow(std::string hostFolder, std::string hostFile)
{
    // Without the "/", folder "/a/b" would also strip "/a/bc/x" down to "c/x".
    if (hostFolder.empty() || hostFolder.back() != '/')
        hostFolder += '/';
    if (hostFile.compare(0, hostFolder.size(), hostFolder) == 0)
        hostFile.erase(0, hostFolder.size());
    return HostNameForMessage(hostFile);
}

} // namespace

std::string ShownMemberPath(const std::string& engineFolder, const std::string& engineFile)
{
    std::string folder, file;
    if (!EngineToHostPath(engineFolder, folder) || !EngineToHostPath(engineFile, file))
        return engineFile.substr(engineFile.compare(0, engineFolder.size(), engineFolder) == 0 ? engineFolder.size() : 0);
    return ShownBelow(folder, file);
}

std::string ShownHostMemberPath(const std::string& engineFolder, const std::string& hostFile)
{
    std::string folder;
    if (!EngineToHostPath(engineFolder, folder))
        return HostNameForMessage(hostFile);
    return ShownBelow(folder, hostFile);
}
