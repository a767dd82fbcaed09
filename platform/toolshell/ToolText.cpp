#include "platform/toolshell/ToolText.h"

#include "platform/fs/HostPath.h"

std::string ToolUtf8(std::string_view cp932)
{
    std::string utf8;
    return Cp932ToUtf8(cp932, utf8) ? utf8 : std::string(cp932);
}
