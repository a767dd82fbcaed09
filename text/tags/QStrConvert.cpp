/*
 * Reads a short format text into options for a brace string value and applies them to CP932 text.
 * StrToStr widens, cuts to a maximum, pads to a width and escapes tag characters, in that order,
 * and counts lengths in bytes. Escaping runs last, so the escape tags it writes are not counted
 * against the width or the maximum.
 */
#include "text/tags/QStrConvert.h"

#include "foundation/log/ErrorLog.h"
#include "platform/text/Cp932LeadByte.h"
#include "platform/text/FullWidth.h"
#include "text/tags/TextTagTable.h"

#include <algorithm>

namespace {

char Upper(char c)
{
    // Only ASCII letters change, so the bytes of double-byte characters are never altered.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads the digits from i on (advancing i); capped at kMaxLength. No digits give 0.
std::int32_t ReadCount(std::string_view text, std::size_t& i)
{
    std::int32_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        value = std::min(value * 10 + (text[i] - '0'), QStrConvertFormat::kMaxLength);
    return value;
}

} // namespace

void QStrConvertFormat::Reset()
{
    *this = QStrConvertFormat();
}

void QStrConvertFormat::StrToFormat(std::string_view format)
{
    Reset();
    for (std::size_t i = 0; i < format.size();) {
        const char c = Upper(format[i]);
        // A double-byte character is skipped whole, so a trail byte that looks like a letter, such
        // as W, is not read as an option.
        if (IsCp932LeadByte(static_cast<unsigned char>(format[i]))) {
            i += Cp932CharLength(format, i);
            continue;
        }
        ++i;
        // Later letters override earlier ones: "CR" aligns right.
        switch (c) {
        case 'W': m_Wide = true; break;
        case 'C': m_Align = 1; break;
        case 'R': m_Align = 2; break;
        case 'E': m_Escape = true; break;
        case 'F':
            // The fill byte is taken as written, not upper-cased; an F at the very end fills with
            // a space.
            if (i >= format.size()) {
                m_Fill[0] = ' ';
                m_Fill[1] = 0;
            } else if (IsCp932LeadByte(static_cast<unsigned char>(format[i]))) {
                if (i + 1 >= format.size()) {
                    // The options read before this point are kept.
                    g_ErrorLog.Printf("QStrConvertFormat::StrToFormat");
                    return;
                }
                m_Fill[0] = format[i];
                m_Fill[1] = format[i + 1];
                i += 2;
            } else {
                m_Fill[0] = format[i];
                m_Fill[1] = 0;
                ++i;
            }
            break;
        case 'T': m_Width = ReadCount(format, i); break;
        case 'O': m_Maximum = ReadCount(format, i); break;
        default: break;
        }
    }
}

namespace QStrConvert {

const QStrConvertFormat DefaultFormat{};

std::string StrToStr(std::string_view source, const QStrConvertFormat* options)
{
    const QStrConvertFormat& f = options ? *options : DefaultFormat;
    std::string text(source);
    if (f.m_Wide) {
        std::string wide;
        if (ToFullWidthCp932(text, wide)) {
            text = std::move(wide);
        } else {
            g_ErrorLog.Printf("QStrConvert::StrToStr");
            text.clear();
        }
    }
    if (f.m_Maximum > 0 && static_cast<std::size_t>(f.m_Maximum) < text.size())
        text.resize(Cp932WholeCharsWithin(text, static_cast<std::size_t>(f.m_Maximum)));

    if (f.m_Width > 0 && text.size() < static_cast<std::size_t>(f.m_Width)) {
        const std::size_t n = static_cast<std::size_t>(f.m_Width) - text.size();
        const std::string_view fill(f.m_Fill, f.HasDoubleByteFill() ? 2 : 1);
        // Worked example with width 6 and text "ab": n is 4. A one-byte fill '*' gives "ab****",
        // "**ab**" centred and "****ab" right-aligned. A double-byte fill counts as two bytes, so
        // an n of 5 gives two fills and one space. The space goes before everything when
        // right-aligned and after everything otherwise.
        const std::size_t fills = f.HasDoubleByteFill() ? n / 2 : n;
        const bool oddBlank = f.HasDoubleByteFill() && n % 2 == 1;
        std::size_t before = 0;
        if (f.m_Align == 2)
            before = fills;
        else if (f.m_Align == 1)
            before = fills / 2;
        std::string padded;
        padded.reserve(text.size() + n);
        if (oddBlank && f.m_Align == 2)
            padded += ' ';
        for (std::size_t k = 0; k < before; ++k)
            padded += fill;
        padded += text;
        for (std::size_t k = before; k < fills; ++k)
            padded += fill;
        if (oddBlank && f.m_Align != 2)
            padded += ' ';
        text = std::move(padded);
    }

    if (f.m_Escape) {
        std::string escaped;
        escaped.reserve(text.size());
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t length = Cp932CharLength(text, i);
            // Only one-byte characters are looked up, so the trail byte of a double-byte character
            // is never escaped.
            const int code = length == 1 ? EscapeCodeOf(text[i]) : -1;
            if (code >= 0) {
                escaped += '<';
                escaped += EscapeTagName(code);
                escaped += '>';
            } else {
                escaped.append(text, i, length);
            }
            i += length;
        }
        text = std::move(escaped);
    }
    return text;
}

} // namespace QStrConvert
