#include "foundation/debug/ReportLineLimit.h"

#include "platform/text/Cp932LeadByte.h"

void LimitReportLine(std::string& line, std::size_t maxBytes)
{
    if (line.size() <= maxBytes)
        return;
    // Walk characters from the start: a trail byte may look like a lead byte.
    std::size_t end = 0;
    while (end < maxBytes) {
        const std::size_t width = IsCp932LeadByte(static_cast<unsigned char>(line[end])) ? 2 : 1;
        if (end + width > maxBytes)
            break;
        end += width;
    }
    line.resize(end);
}
