/*
 * Resolves the name with MakeFullPath and converts it to the host form. For a relative name it
 * then drops the host form of the base folder, and it passes the rest to HostNameForMessage. Every
 * failing step returns the name as given.
 */
#include "foundation/paths/ShownFilePath.h"

#include "foundation/paths/FilePaths.h"
#include "platform/fs/HostPath.h"
#include "platform/fs/HostPathForMessage.h"

namespace {

// The rule MakeFullPath resolves by: a network name or one holding a drive's ":" is absolute.
bool IsAbsoluteEnginePath(std::string_view path)
{
    return (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') || path.find(':') != std::string_view::npos;
}

} // namespace

std::string ShownFilePath(std::string_view enginePath)
{
    if (enginePath.empty() || enginePath.front() == ':')
        return std::string(enginePath);
    std::string host;
    if (!EngineToHostPath(MakeFullPath(std::string(enginePath)), host))
        return std::string(enginePath);
    // Decided on the name as given, before MakeFullPath joined it to the base.
    if (!IsAbsoluteEnginePath(enginePath)) {
        std::string base;
        if (EngineToHostPath(GetCurrentDirectoryPath(), base)) {
            if (base.empty() || base.back() != '/')
                base += '/';
            // Only a strictly longer host path is cut, so a name that resolves to the base folder
            // itself stays whole.
            if (host.size() > base.size() && host.compare(0, base.size(), base) == 0)
                host.erase(0, base.size());
        }
    }
    return HostNameForMessage(host);
}
