/*
 * Maps a character to a picture number and width. The first CP932 byte picks one of 256 buckets,
 * and the second byte is matched inside that bucket; a single-byte character uses 0 as its second
 * byte. Only the text's first character counts.
 */
#include "text/fonts/QGlyphTable.h"

#include "platform/text/Cp932LeadByte.h"

namespace {

// The bucket and second byte of the first character of text.
bool CharacterKey(std::string_view text, std::uint8_t& first, std::uint8_t& second)
{
    if (text.empty())
        return false;
    first = static_cast<std::uint8_t>(text[0]);
    second = Cp932CharLength(text, 0) == 2 ? static_cast<std::uint8_t>(text[1]) : 0;
    return true;
}

} // namespace

void QGlyphTable::AddGlyph(std::string_view text, std::int32_t picture, std::int32_t width)
{
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    if (CharacterKey(text, first, second))
        Buckets[first].push_back({second, picture, width});
}

bool QGlyphTable::FindGlyph(std::string_view text, std::int32_t& picture, std::int32_t& width) const
{
    picture = -1;
    width = -1;
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    if (!CharacterKey(text, first, second))
        return false;
    const auto& bucket = Buckets[first];
    // Searching from the back makes the last filed entry win when a character appears twice, since
    // AddGlyph keeps duplicates.
    for (auto it = bucket.rbegin(); it != bucket.rend(); ++it) {
        if (it->SecondByte == second) {
            picture = it->Picture;
            width = it->Width;
            return true;
        }
    }
    return false;
}
