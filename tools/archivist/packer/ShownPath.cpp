#include "tools/archivist/packer/ShownPath.h"

#include "platform/fs/HostPath.h"
#include "platform/toolshell/ToolArguments.h"

std::string ShownHostPath(const std::string& enginePath)
{
    return ToolPathForMessage(enginePath);
}

std::string ShownMemberPath(const std::string& engineFolder, const std::string& engineFile)
{
    std::string folder, file;
    if (!EngineToHostPath(engineFolder, folder) || !EngineToHostPath(engineFile, file))
        return engineFile.substr(engineFile.compare(0, engineFolder.size(), engineFolder) == 0 ? engineFolder.size() : 0);
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    if (file.compare(0, folder.size(), folder) == 0)
        file.erase(0, folder.size());
    return ToolNameForMessage(file);
}
