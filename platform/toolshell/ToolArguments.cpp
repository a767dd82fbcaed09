#include "platform/toolshell/ToolArguments.h"

#include "platform/fs/HostPath.h"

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
