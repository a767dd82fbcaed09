#include "platform/runtime/StderrLine.h"

#include "platform/text/Cp932LeadByte.h"
#include "platform/text/Cp932Text.h"

#include <cstdio>
#include <string>

namespace {

// Character by character, so that a part which is no code page 932 (a line quoted from a file
// saved in another encoding) shows as '?' and the rest stays readable.
std::string ToUtf8Lossy(std::string_view cp932)
{
    std::string whole;
    if (Cp932ToUtf8(cp932, whole))
        return whole;
    std::string out;
    for (std::size_t at = 0; at < cp932.size();) {
        const std::size_t length = Cp932CharLength(cp932, at);
        std::string letter;
        out += Cp932ToUtf8(cp932.substr(at, length), letter) ? letter : std::string("?");
        at += length;
    }
    return out;
}

} // namespace

void WriteStderrLine(std::string_view cp932)
{
    const std::string line = ToUtf8Lossy(cp932) + '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}
