#pragma once
// One record of a parsed message text: a character (with its ruby) or a tag (with its
// values), in text order. Layout fills in the sizes and positions.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The character byte that marks a tag record.
constexpr char kTagRecordByte = 8;

struct LetterInfo {
    char Char[4] = {};          // up to two bytes of one CP932 character, zero-ended; 8 for a tag
    std::int32_t Width = 0;     // pixels, from measuring
    std::int32_t Height = 0;
    std::int32_t X = 0;         // position within the line, from line layout
    std::int32_t YOffset = 0;   // offset from the line's top, from line layout
    std::int64_t Value1 = 0;    // the tag's numeric values (whole numbers)
    std::int64_t Value2 = 0;
    std::int32_t TagCode = 0;   // 0 for characters
    std::string StrValue;       // the tag's string value
    bool LineStart = true;      // up to and including a line's first character
    std::vector<std::string> Ruby;   // reading characters, one string per character

    void Reset();
    void Release();

    bool IsTag() const { return Char[0] == kTagRecordByte && Char[1] == 0; }
    std::string_view Text() const { return Char[1] != 0 ? std::string_view(Char, 2) : std::string_view(Char, Char[0] != 0 ? 1 : 0); }
    bool IsDoubleByte() const { return Char[1] != 0; }
    void SetCharacter(std::string_view bytes);   // one or two bytes
    void SetTag(std::int32_t code);
};
