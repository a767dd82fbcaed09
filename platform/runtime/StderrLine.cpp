#include "platform/runtime/StderrLine.h"

#include "platform/text/HostNameText.h"

#include <cstdio>
#include <string>

void WriteStderrLine(std::string_view cp932)
{
    // A part which is no code page 932 (a line quoted from a file saved in another encoding)
    // shows as '?' and the rest stays readable; a host name shows as the host spells it.
    const std::string line = EngineTextForDisplay(cp932) + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}
