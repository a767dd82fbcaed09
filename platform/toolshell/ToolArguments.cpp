#include "platform/toolshell/ToolArguments.h"

#include "platform/fs/HostPath.h"
#include "platform/text/Cp932Text.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

std::string AbsoluteHostPath(std::string_view argument)
{
    std::error_code error;
    std::filesystem::path path(argument);
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        absolute = path;
    std::string text = absolute.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool ToolArgumentToEnginePath(std::string_view argument, std::string& enginePath)
{
    enginePath.clear();
    return HostToEnginePath(AbsoluteHostPath(argument), enginePath);
}

std::string ToolNameForMessage(std::string_view hostName)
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

std::string ToolPathForMessage(std::string_view enginePath)
{
    std::string host;
    if (!EngineToHostPath(enginePath, host))
        return std::string(enginePath);
    return ToolNameForMessage(host);
}
