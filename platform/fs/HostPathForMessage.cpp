#include "platform/fs/HostPathForMessage.h"

#include "platform/fs/HostPath.h"
#include "platform/text/Cp932Text.h"

#include <algorithm>

std::string HostNameForMessage(std::string_view hostName)
{
    std::string out;
    std::size_t at = 0;
    while (at < hostName.size()) {
        const auto lead = static_cast<unsigned char>(hostName[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        std::string cp932;
        if (at + length <= hostName.size() && Utf8ToCp932(hostName.substr(at, length), cp932))
            out += cp932;
        else
            out += '?';
        at += std::min(length, hostName.size() - at);
    }
    return out;
}

std::string HostPathForMessage(std::string_view enginePath)
{
    std::string host;
    if (!EngineToHostPath(enginePath, host))
        return std::string(enginePath);
    return HostNameForMessage(host);
}
