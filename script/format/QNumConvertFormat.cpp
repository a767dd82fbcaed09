/*
 * Parses a format string into a QNumConvertFormat and bounds the length of the text that format
 * can give. StrToFormat resets the format, turns the minus sign off and walks at most 255 bytes
 * one case-insensitive letter at a time. Some letters consume what follows: a mode letter, a fill
 * character, or a number through ReadCount or ReadLimit, which advance the shared position.
 * GetMaxLength works from the parsed fields alone.
 */
#include "script/format/QNumConvertFormat.h"

#include <algorithm>

#include "foundation/log/ErrorLog.h"
#include "foundation/types/FixedPointText.h"
#include "platform/text/Cp932LeadByte.h"

namespace {

constexpr std::size_t kFormatLimit = 255;   // bytes of a format string looked at

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Whole part of the number run at pos, clamped to 0..cap (wrapped runs included).
std::int32_t ReadCount(std::string_view f, std::size_t& pos, std::int32_t cap)
{
    const std::size_t start = pos;
    while (pos < f.size() && f[pos] >= '0' && f[pos] <= '9')
        ++pos;
    // ParseFixedPoint makes the digit run a fixed-point value; dividing by kFixedOne keeps its
    // whole part. "I5" gives 5, and "D12" is capped to 8.
    const QFixed whole = ParseFixedPoint(f.substr(start, pos - start)) / kFixedOne;
    return static_cast<std::int32_t>(std::clamp<QFixed>(whole, 0, cap));
}

// Digits, signs and points form one run, so "L-5.5G10" gives -5.5 for L and stops at the G.
QFixed ReadLimit(std::string_view f, std::size_t& pos)
{
    const std::size_t start = pos;
    while (pos < f.size() && ((f[pos] >= '0' && f[pos] <= '9') || f[pos] == '+' || f[pos] == '-' || f[pos] == '.'))
        ++pos;
    return ParseFixedPoint(f.substr(start, pos - start));
}

} // namespace

void QNumConvertFormat::Reset()
{
    *this = QNumConvertFormat{};
}

void QNumConvertFormat::StrToFormat(std::string_view format)
{
    Reset();
    // A parsed format without M writes -1.5 with "D2" as "1.50".
    m_MinusSign = false;
    // Bytes past the first 255 are ignored.
    const std::string_view f = format.substr(0, kFormatLimit);
    std::size_t pos = 0;
    while (pos < f.size()) {
        const char letter = Upper(f[pos++]);
        switch (letter) {
        case 'W': m_FullWidth = true; break;
        case 'P': m_PlusSign = true; break;
        case 'M': m_MinusSign = true; break;
        case 'Z': m_ZeroSign = true; break;
        case 'S': m_SpaceSign = true; break;
        case 'C': m_Comma = true; break;
        case 'A': m_PointMode = 1; break;
        case 'N': m_PointMode = 2; break;
        // An R without O, D or U after it keeps the rounding mode and leaves the next byte to the
        // loop.
        case 'R':
            if (pos < f.size()) {
                const char mode = Upper(f[pos]);
                if (mode == 'O' || mode == 'D' || mode == 'U') {
                    m_RoundMode = mode == 'O' ? 0 : (mode == 'D' ? 1 : 2);
                    ++pos;
                }
            }
            break;
        // An F resets the fill to a blank, which is kept when F is the last byte. A CP932 lead
        // byte takes the byte after it as well. A lead byte at the very end logs and stops
        // parsing, keeping the letters read so far.
        case 'F':
            m_FillChar[0] = ' ';
            m_FillChar[1] = 0;
            if (pos < f.size()) {
                if (IsCp932LeadByte(static_cast<unsigned char>(f[pos]))) {
                    if (pos + 1 >= f.size()) {
                        g_ErrorLog.Printf("QNumConvertFormat::StrToFormat");
                        return;
                    }
                    m_FillChar[0] = f[pos];
                    m_FillChar[1] = f[pos + 1];
                    pos += 2;
                } else {
                    m_FillChar[0] = f[pos++];
                }
            }
            break;
        case 'I': m_PadWidth = ReadCount(f, pos, 10); break;
        case 'X': m_MaxDigits = ReadCount(f, pos, 10); break;
        case 'D': m_Decimals = ReadCount(f, pos, 8); break;
        case 'L':
            m_Lower = ReadLimit(f, pos);
            m_HasLower = true;
            break;
        case 'G':
            m_Upper = ReadLimit(f, pos);
            m_HasUpper = true;
            break;
        default: break;   // bytes that are no letter of the format are skipped
        }
    }
}

// Integer slots are the digit limit or nine, raised to the pad width up to nine, each taking the
// fill's byte length. "D2C" gives 2 decimals + (9 + 3) slots + 1 point + 0 sign = 15.
std::int32_t QNumConvertFormat::GetMaxLength() const
{
    const std::int32_t decimals = m_Decimals == -1 ? 8 : m_Decimals;
    const std::int32_t base = m_MaxDigits > 0 ? m_MaxDigits : 9;
    // Fill positions can outnumber the digits, and a two-byte fill doubles them.
    const std::int32_t slots = std::max(base, std::min(m_PadWidth, 9));
    const std::int32_t commas = m_Comma ? slots / 3 : 0;
    const std::int32_t slotBytes = static_cast<std::int32_t>(FillLength());
    const std::int32_t integer = (slots + commas) * slotBytes;
    // The point counts whenever decimals may show, including with -1.
    const std::int32_t point = (m_PointMode == 1 || (m_PointMode == 0 && m_Decimals != 0)) ? 1 : 0;
    std::int32_t sign = 0;
    // The "±" zero sign is counted as two bytes, every other sign as one.
    if (m_ZeroSign)
        sign = m_ZeroSignEqual ? 1 : 2;
    else if (m_SpaceSign || m_MinusSign || m_PlusSign)
        sign = 1;
    return decimals + integer + point + sign;
}
