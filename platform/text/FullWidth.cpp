/*
 * Widens each single-byte character of CP932 text into a double-byte full-width code. The CP932
 * codes are not written out here. On first use, BuildTable asks iconv for the bytes of each wide
 * code point: 0x3000 for the blank, 0xFF01 onward for 0x21-0x7E, and the katakana table. The
 * result is cached in a function-local static. ToFullWidthCp932 then walks the input, copying
 * double-byte characters whole and replacing each byte the table has.
 */
#include "platform/text/FullWidth.h"

#include "platform/text/Cp932LeadByte.h"

#include <iconv.h>

#include <array>
#include <cstdint>

namespace {

// Full-width Unicode code points of the half-width katakana U+FF61-FF9F,
// bytes 0xA1-0xDF of CP932 (the marks become the spacing sound marks).
constexpr std::array<char32_t, 63> kKatakanaWide = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};

// Emits one to three bytes only, enough for every code point the table asks for (all below
// 0x10000); 0x3000 gives E3 80 80.
std::string EncodeUtf8(char32_t cp)
{
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// Two CP932 bytes per single byte; empty where the byte has no wide form.
struct WideTable {
    bool ok = false;
    std::array<std::array<char, 2>, 256> code{};
    std::array<bool, 256> has{};
};

// The shift state is reset first because one descriptor serves every call. Any result that is not
// exactly two bytes counts as failure, so no single-byte code enters the table.
bool ToCp932(iconv_t cd, char32_t cp, std::array<char, 2>& out)
{
    std::string in = EncodeUtf8(cp);
    char buffer[8];
    char* src = in.data();
    std::size_t srcLeft = in.size();
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1))
        return false;
    if (dst - buffer != 2)
        return false;
    out = {buffer[0], buffer[1]};
    return true;
}

WideTable BuildTable()
{
    WideTable t;
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return t;
    // ok gates every loop below, so building stops at the first failure, and t.ok stays false.
    bool ok = ToCp932(cd, 0x3000, t.code[' ']);
    t.has[' '] = ok;
    for (unsigned c = 0x21; ok && c <= 0x7E; ++c) {
        // '!' 0x21 asks for 0xFF01; 'A' 0x41 asks for 0xFF01 + 0x20 = 0xFF21.
        ok = ToCp932(cd, 0xFF01 + (c - 0x21), t.code[c]);
        t.has[c] = ok;
    }
    for (unsigned c = 0xA1; ok && c <= 0xDF; ++c) {
        // 0xA1 takes entry 0 and 0xDF entry 62, the last of the 63.
        ok = ToCp932(cd, kKatakanaWide[c - 0xA1], t.code[c]);
        t.has[c] = ok;
    }
    iconv_close(cd);
    t.ok = ok;
    return t;
}

const WideTable& Table()
{
    // Built on the first call only. A failed build is cached as well, so every later call fails
    // too.
    static const WideTable table = BuildTable();
    return table;
}

} // namespace

bool ToFullWidthCp932(std::string_view text, std::string& out)
{
    const WideTable& t = Table();
    if (!t.ok)
        return false;
    std::string result;
    result.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead and trail are copied together, so a trail in 0x40-0x7E is never widened as
        // ASCII. A lead byte at the very end is skipped and nothing is written for it.
        if (IsCp932LeadByte(c)) {
            if (i + 1 < text.size()) {
                result += text[i];
                result += text[i + 1];
            }
            ++i;
        } else if (t.has[c]) {
            result.append(t.code[c].data(), 2);
        } else {
            result += text[i];   // control bytes and the few unassigned ones stay
        }
    }
    out = std::move(result);
    return true;
}
