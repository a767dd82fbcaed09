/*
 * Unquoting keeps only the bytes between double quotes. It joins quoted runs and turns a doubled
 * quote inside them into one quote, with at most 999 bytes of content. HexDigitValue maps a hex
 * digit of either case to 0–15, and anything else to -1.
 */
#include "script/value/ValueParsers.h"

#include "platform/text/Cp932LeadByte.h"

namespace {

constexpr std::size_t kUnquoteLimit = 999;      // bytes of content UnquoteString keeps

} // namespace

std::string UnquoteString(std::string_view text)
{
    std::string out;
    bool inside = false;
    std::size_t i = 0;
    // Each step moves past a whole CP932 character, so a trail byte is never taken as a quote. For
    // example, "a"x"b" gives ab.
    while (i < text.size()) {
        const std::size_t len = Cp932CharLength(text, i);
        if (!inside) {
            if (text[i] == '"')
                inside = true;
            i += len;
            continue;
        }
        if (text[i] == '"') {
            // A quote not followed by another closes the run. A run left unclosed keeps everything
            // up to the end.
            if (i + 1 < text.size() && text[i + 1] == '"') {
                if (out.size() < kUnquoteLimit)
                    out += '"';
                i += 2;
            } else {
                inside = false;
                ++i;
            }
            continue;
        }
        // A double-byte character is kept whole or not at all.
        if (out.size() + len <= kUnquoteLimit)
            out.append(text.substr(i, len));
        i += len;
    }
    return out;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
