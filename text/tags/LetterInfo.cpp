/*
 * Resets and fills letter records, either as a character of up to two bytes or as a tag marked by
 * kTagRecordByte.
 */
#include "text/tags/LetterInfo.h"

void LetterInfo::Reset()
{
    // Width, Height, X and YOffset keep their old values.
    Char[0] = Char[1] = Char[2] = Char[3] = 0;
    Value1 = 0;
    Value2 = 0;
    TagCode = 0;
    StrValue.clear();
    LineStart = true;
    Ruby.clear();
}

void LetterInfo::Release()
{
    StrValue = std::string();
    Ruby = std::vector<std::string>();
}

void LetterInfo::SetCharacter(std::string_view bytes)
{
    Char[0] = bytes.empty() ? 0 : bytes[0];
    Char[1] = bytes.size() > 1 ? bytes[1] : 0;
    Char[2] = 0;
    Char[3] = 0;
}

void LetterInfo::SetTag(std::int32_t code)
{
    Char[0] = kTagRecordByte;
    Char[1] = Char[2] = Char[3] = 0;
    TagCode = code;
}
