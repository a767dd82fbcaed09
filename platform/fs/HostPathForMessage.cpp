/*
 * Gives engine text naming what the host calls a path, for messages; an engine path with no host
 * form is shown as given.
 */
#include "platform/fs/HostPathForMessage.h"

#include "platform/fs/HostPath.h"
#include "platform/text/HostNameText.h"

std::string HostNameForMessage(std::string_view hostName)
{
    return HostNameToEngineText(hostName);
}

std::string HostPathForMessage(std::string_view enginePath)
{
    std::string host;
    if (!EngineToHostPath(enginePath, host))
        return std::string(enginePath);
    return HostNameForMessage(host);
}
