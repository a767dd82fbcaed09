/*
 * Holds the code page 932 codes that each stand for two Unicode characters, and uses them two
 * ways. One looks up the shared code of either character. The other rewrites UTF-8 text so the
 * second character of each pair becomes the one the code page reads.
 */
#include "platform/text/Cp932Variants.h"

#include <array>
#include <string_view>

namespace {

struct SharedCode {
    unsigned code;
    char32_t read;     // what the code page reads the code as
    char32_t other;    // the other character that is written with it
    std::string_view readUtf8;
    std::string_view otherUtf8;
};

constexpr std::array<SharedCode, 7> kSharedCodes{{
    {0x8160, U'\uFF5E', U'\u301C', "\xEF\xBD\x9E", "\xE3\x80\x9C"},  // ～ 〜
    {0x817C, U'\uFF0D', U'\u2212', "\xEF\xBC\x8D", "\xE2\x88\x92"},  // － −
    {0x8161, U'\u2225', U'\u2016', "\xE2\x88\xA5", "\xE2\x80\x96"},  // ∥ ‖
    {0x815C, U'\u2015', U'\u2014', "\xE2\x80\x95", "\xE2\x80\x94"},  // ― —
    {0x8191, U'\uFFE0', U'\u00A2', "\xEF\xBF\xA0", "\xC2\xA2"},      // ￠ ¢
    {0x8192, U'\uFFE1', U'\u00A3', "\xEF\xBF\xA1", "\xC2\xA3"},      // ￡ £
    {0x81CA, U'\uFFE2', U'\u00AC', "\xEF\xBF\xA2", "\xC2\xAC"},      // ￢ ¬
}};

} // namespace

unsigned Cp932SharedCodeOf(char32_t character)
{
    for (const SharedCode& shared : kSharedCodes)
        if (character == shared.read || character == shared.other)
            return shared.code;
    // Zero is no table code, so it safely means no shared code.
    return 0;
}

void FoldCp932SharedCodes(std::string& utf8)
{
    bool ascii = true;
    for (unsigned char c : utf8)
        ascii = ascii && c < 0x80;
    if (ascii)
        return;
    for (const SharedCode& shared : kSharedCodes) {
        // The search resumes past the inserted text using readUtf8's length, which can differ from
        // otherUtf8's; "¢" is two bytes, its twin three. The replacement is never rescanned.
        for (std::size_t at = utf8.find(shared.otherUtf8); at != std::string::npos;
             at = utf8.find(shared.otherUtf8, at + shared.readUtf8.size()))
            utf8.replace(at, shared.otherUtf8.size(), shared.readUtf8);
    }
}
