/*
 * Checks the tests that tell UTF-8 text from code page 932 text: IsUtf8NotCp932 on whole lines,
 * and IsWellFormedUtf8 and IsCp932Text on their own. CheckCp932 makes real code page 932 bytes
 * from UTF-8 literals through Utf8ToCp932 and fails the case if that conversion fails, so each
 * line can be given in both encodings.
 */
#include "platform/text/Cp932Text.h"
#include "platform/text/TextEncodingCheck.h"


#include <gtest/gtest.h>

#include <string>

namespace {

// This file's literals are UTF-8.
std::string Utf8(const char8_t* text)
{
    // A char8_t literal does not convert to std::string, so its bytes are read unchanged through a
    // char pointer.
    return reinterpret_cast<const char*>(text);
}

std::string CheckCp932(const char8_t* text)
{
    std::string cp932;
    EXPECT_TRUE(Utf8ToCp932(Utf8(text), cp932));
    return cp932;
}

TEST(TextEncodingCheck, TellsAUtf8FileFromACodePage932One)
{
    const struct {
        const char* what;
        std::string bytes;
        bool utf8NotCp932;
    } cases[] = {
        {"plain ASCII reads the same either way", "@LLD 0, \"A\\B.bmp\"", false},
        {"a code page 932 line", CheckCp932(u8"春の朝。#"), false},
        {"half-width katakana of a menu", CheckCp932(u8"ﾌｧｲﾙ(&F)"), false},
        // C4 B0 C4 B0: also well-formed UTF-8 (two U+0130), yet code page 932 first.
        {"code page 932 that happens to be well-formed UTF-8", CheckCp932(u8"ﾄｰﾄｰ"), false},
        {"a UTF-8 line", Utf8(u8"春の朝。#"), true},
        {"UTF-8 letters that pair up as code page 932 ones, then one that does not", Utf8(u8"あい") + Utf8(u8"う#"),
         true},
        {"a UTF-8 text line ending in a marker", Utf8(u8"こんにちは。#"), true},
        {"broken UTF-8: a lead byte cut off", std::string("abc\xE3\x81"), false},
        {"an overlong form is no UTF-8", std::string("\xC0\xAF"), false},
        {"a surrogate is no UTF-8", std::string("\xED\xA0\x80"), false},
    };
    // As the fourth case shows, bytes that are valid in both encodings count as code page 932, so
    // true means valid UTF-8 that is not also code page 932.
    for (const auto& c : cases)
        EXPECT_EQ(IsUtf8NotCp932(c.bytes), c.utf8NotCp932) << c.what;

    EXPECT_TRUE(IsWellFormedUtf8(Utf8(u8"\U0001F600 é")));
    EXPECT_FALSE(IsWellFormedUtf8(std::string("\xF4\x90\x80\x80"))); // above U+10FFFF
    EXPECT_TRUE(IsCp932Text(CheckCp932(u8"表示")));
    EXPECT_FALSE(IsCp932Text(std::string("\x82\x23"))); // a lead byte before '#'
}

} // namespace
