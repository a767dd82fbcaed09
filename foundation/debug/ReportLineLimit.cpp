#include "foundation/debug/ReportLineLimit.h"

namespace {
bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
}

void LimitReportLine(std::string& line, std::size_t maxBytes)
{
    if (line.size() <= maxBytes)
        return;
    // Walk characters from the start: a trail byte may look like a lead byte.
    std::size_t end = 0;
    while (end < maxBytes) {
        const std::size_t width = IsLeadByte(static_cast<unsigned char>(line[end])) ? 2 : 1;
        if (end + width > maxBytes)
            break;
        end += width;
    }
    line.resize(end);
}
