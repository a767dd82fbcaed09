/*
 * Helpers that skip style tags while walking letter records and that match a character against a
 * CP932 character set.
 */
#include "text/layout/LetterQueries.h"

#include "platform/text/Cp932LeadByte.h"
#include "text/tags/TagCodes.h"

bool IsContentLetter(const LetterInfo& letter)
{
    return !letter.IsTag() || letter.TagCode == kTagTab || letter.TagCode == kTagBreak ||
           letter.TagCode == kTagParagraph;
}

bool IsLetterInSet(const LetterInfo& letter, std::string_view set)
{
    if (letter.IsTag())
        return false;
    const std::string_view character = letter.Text();
    if (character.empty())
        return false;
    // Steps by whole characters, so a trail byte is never compared on its own.
    for (std::size_t i = 0; i < set.size();) {
        const std::size_t length = Cp932CharLength(set, i);
        if (set.substr(i, length) == character)
            return true;
        i += length;
    }
    return false;
}

std::size_t PrevContentLetter(const std::vector<LetterInfo>& letters, std::size_t j, std::size_t from)
{
    if (j <= from)
        return from;
    std::size_t k = j - 1;
    // Stops at from even when from is not a content letter: with from 2, j 5 and tags at 3 and 4,
    // the result is 2.
    while (k > from && !IsContentLetter(letters[k]))
        --k;
    return k;
}

std::size_t NextContentLetter(const std::vector<LetterInfo>& letters, std::size_t k)
{
    while (k < letters.size() && !IsContentLetter(letters[k]))
        ++k;
    return k;
}

bool HasContentLetter(const std::vector<LetterInfo>& letters, std::size_t from, std::size_t to)
{
    // Also bounded by the letter count, so a to past the end is allowed.
    for (std::size_t k = from; k < to && k < letters.size(); ++k) {
        if (IsContentLetter(letters[k]))
            return true;
    }
    return false;
}
