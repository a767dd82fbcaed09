/*
 * Decodes CP932 text to code points through a table of 256 pages, one per first byte. A page is
 * built the first time its byte is seen, by asking iconv for every two-byte code on that lead
 * byte, or for the single byte alone. Pages are kept for the process's life behind one mutex, so
 * each later lookup costs an array index. Any code iconv rejects is stored as a marker, and
 * markers are dropped from the output.
 */
#include "platform/text/Cp932CodePoints.h"

#include "platform/text/Cp932LeadByte.h"

#include <iconv.h>

#include <array>
#include <memory>
#include <mutex>

namespace {

constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// One page per first byte, filled from iconv on first use: 256 code points
// indexed by the trail byte (single-byte characters use entry 0).
using CodePage = std::array<char32_t, 256>;

char32_t ConvertOne(iconv_t cd, const char* bytes, std::size_t length)
{
    char* src = const_cast<char*>(bytes);
    std::size_t srcLeft = length;
    char32_t cp = 0;
    char* dst = reinterpret_cast<char*>(&cp);
    std::size_t dstLeft = sizeof cp;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // A failed or partial conversion, or one that does not fill exactly one 32-bit unit, counts as
    // no character.
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0 ||
        dstLeft != 0)
        return kNoCharacter;
    return cp;
}

class Cp932Table {
public:
    const CodePage& Page(unsigned char first)
    {
        std::lock_guard lock(m_Mutex);
        if (!m_Pages[first])
            m_Pages[first] = Build(first);
        return *m_Pages[first];
    }

private:
    std::unique_ptr<CodePage> Build(unsigned char first)
    {
        auto page = std::make_unique<CodePage>();
        page->fill(kNoCharacter);
        // UTF-32 in host byte order (x86: little-endian).
        iconv_t cd = iconv_open("UTF-32LE", "CP932");
        // When iconv cannot open CP932, the page stays all markers, so every code on it is
        // dropped; the page is cached anyway and never built again.
        if (cd == reinterpret_cast<iconv_t>(-1))
            return page;
        if (IsCp932LeadByte(first)) {
            for (unsigned trail = 0; trail < 256; ++trail) {
                const char bytes[2] = {static_cast<char>(first), static_cast<char>(trail)};
                (*page)[trail] = ConvertOne(cd, bytes, 2);
            }
        } else {
            const char byte = static_cast<char>(first);
            (*page)[0] = ConvertOne(cd, &byte, 1);
        }
        iconv_close(cd);
        return page;
    }

    std::mutex m_Mutex;
    std::array<std::unique_ptr<CodePage>, 256> m_Pages;
};

Cp932Table& Cp932Pages()
{
    static Cp932Table table;
    return table;
}

} // namespace

void DecodeCp932(std::string_view text, std::vector<char32_t>& out)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto first = static_cast<unsigned char>(text[i]);
        const std::size_t length = Cp932CharLength(text, i);
        char32_t cp = kNoCharacter;
        // A lead byte cut off by the end has length 1 and matches neither branch, so it is
        // skipped.
        if (length == 2)
            cp = Cp932Pages().Page(first)[static_cast<unsigned char>(text[i + 1])];
        else if (!IsCp932LeadByte(first))
            cp = Cp932Pages().Page(first)[0];
        if (cp != kNoCharacter)
            out.push_back(cp);
        i += length;
    }
}
