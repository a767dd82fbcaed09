/*
 * Scans definition-line values byte by byte, and each parser returns where it stopped so a caller
 * can step past the ',' to the next value. Strings keep only quoted bytes, and numbers go through
 * the shared fixed-point scanner. Both color forms share one hex-pair reader and differ only in
 * byte order.
 */
#include "script/file/DefinitionValueParsers.h"

#include "foundation/types/FixedPointText.h"
#include "script/value/ValueParsers.h"

std::size_t ParseStringValue(std::string_view text, std::string& out)
{
    out.clear();
    bool quoted = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (!quoted) {
            // Example: a"b""c"d, gives b"c and returns the index of the ','. An unclosed quote
            // runs to text.size(), taking any ',' with it.
            if (c == ',')
                return i;
            if (c == '"')
                quoted = true;
            ++i;
            continue;
        }
        if (c == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
                out += '"';
                i += 2;
                continue;
            }
            quoted = false;
            ++i;
            continue;
        }
        // Trail bytes of code page 932 are never '"' or ',', so bytes go one by one.
        out += c;
        ++i;
    }
    return i;
}

std::size_t ParseNumberValue(std::string_view text, QFixed& out)
{
    const QFixedScan scan = ScanFixedPoint(text);
    out = scan.value;
    return scan.stop;
}

std::size_t ParseDecimal(std::string_view text, std::int32_t& out)
{
    std::uint32_t value = 0;
    bool digit = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            value = value * 10 + static_cast<std::uint32_t>(c - '0');
            digit = true;
        } else if (c != ' ') {
            break;
        }
    }
    if (digit)
        out = static_cast<std::int32_t>(value);
    return i;
}

namespace {

// Reads up to six hex digits into pairs[0..2]; returns the stop index and the count.
std::size_t ReadColorPairs(std::string_view text, std::uint32_t pairs[3], int& digits)
{
    digits = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    while (digits < 6 && i < text.size()) {
        const int d = HexDigitValue(text[i]);
        if (d < 0)
            break;
        // Digit k goes into pair k/2: "12 34 56" fills 0x12, 0x34 and 0x56, giving 0x123456 as RGB
        // and 0x563412 as BGR.
        pairs[digits / 2] = pairs[digits / 2] * 16 + static_cast<std::uint32_t>(d);
        ++digits;
        ++i;
        while (i < text.size() && text[i] == ' ')
            ++i;
    }
    return i;
}

}  // namespace

std::size_t ParseColorRGB(std::string_view text, std::uint32_t& out)
{
    std::uint32_t pairs[3] = {0, 0, 0};
    int digits = 0;
    const std::size_t stop = ReadColorPairs(text, pairs, digits);
    // Fewer than six digits leave out unchanged, but the stop index is still returned.
    if (digits == 6)
        out = (pairs[0] << 16) | (pairs[1] << 8) | pairs[2];
    return stop;
}

std::size_t ParseColorBGR(std::string_view text, std::uint32_t& out)
{
    std::uint32_t pairs[3] = {0, 0, 0};
    int digits = 0;
    const std::size_t stop = ReadColorPairs(text, pairs, digits);
    if (digits == 6)
        out = (pairs[2] << 16) | (pairs[1] << 8) | pairs[0];
    return stop;
}
