// Host names inside engine text: kept whole, shown as the host spells them, and spelt in code
// page 932 only where that spelling names the same file.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/Cp932LeadByte.h"
#include "platform/text/HostNameText.h"

namespace {

// Whether the engine's path rules would see a separator in the text ("\" or "/" outside a
// double-byte character).
bool HasSeparator(const std::string& engine)
{
    for (std::size_t at = 0; at < engine.size(); at += Cp932CharLength(engine, at))
        if (Cp932CharLength(engine, at) == 1 && (engine[at] == '\\' || engine[at] == '/'))
            return true;
    return false;
}

TEST(HostNameText, EveryHostNameComesBackWholeAndStaysOneName)
{
    const char* const names[] = {
        "plain",
        "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0",  // ゲーム: carried by the code page
        "\xE9\x96\x8B\xE7\x99\xBA\xE3\x80\x9C",  // 開発〜 (U+301C comes back as U+FF5E)
        "a\xC2\xA5" "b",                         // a¥b (¥ becomes the separator 0x5C)
        "\xE2\x88\x92\xE2\x80\x96\xE2\x80\x94",  // −‖—
        "\xC2\xA2\xC2\xA3\xC2\xAC",              // ¢£¬
        "\xE2\x80\xBE",                          // ‾ (becomes "~")
        "caf\xC3\xA9",                           // café: no code page 932 form
        "caf\xE9",                               // not UTF-8
        "\xE3\x80",                              // a character cut short
        "a\\b",                                  // the host's backslash is a letter
        "\xF3\xA0\x80\x81",                      // U+E0001, which the converter drops
        "\xF0\x9F\x98\x80",                      // an emoji
        "..",
        ".",
    };
    for (const char* name : names) {
        const std::string engine = HostNameToEngineText(name);
        EXPECT_FALSE(HasSeparator(engine)) << name;
        std::string back;
        ASSERT_TRUE(EngineTextToHostName(engine, back)) << name;
        EXPECT_EQ(back, name);
    }
}

// Every byte a name may hold that is not ASCII, alone inside a name, comes back: a kept byte's
// trail runs 0x40-0x7E then 0x80-0xC0, so index 63 (0xBF, the end of "Â¿" and of many emoji)
// and 127 (0xFF) sit at the edges of the two runs.
TEST(HostNameText, EveryLoneHighByteInsideANameComesBack)
{
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const std::string name = std::string("a") + static_cast<char>(byte) + "b";
        std::string back;
        ASSERT_TRUE(EngineTextToHostName(HostNameToEngineText(name), back)) << byte;
        EXPECT_EQ(back, name) << byte;
    }
    for (const char* name : {"\xC2\xBF", "\xC3\xBF", "a\xC2\xBF" "b", "caf\xFF"}) {  // ¿, ÿ
        std::string back;
        ASSERT_TRUE(EngineTextToHostName(HostNameToEngineText(name), back)) << name;
        EXPECT_EQ(back, name);
    }
    // The codes at the edges of the two runs.
    EXPECT_EQ(HostNameToEngineText("a\x80"), "a\x86\x40");
    EXPECT_EQ(HostNameToEngineText("a\xBE"), "a\x86\x7E");
    EXPECT_EQ(HostNameToEngineText("a\xBF"), "a\x86\x80");
    EXPECT_EQ(HostNameToEngineText("a\xFF"), "a\x86\xC0");
}

TEST(HostNameText, NamesTheCodePageCarriesStayCodePageText)
{
    EXPECT_EQ(HostNameToEngineText("Foo.x86_64"), "Foo.x86_64");
    EXPECT_EQ(HostNameToEngineText("\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0"), "\x83\x51\x81\x5B\x83\x80");
    EXPECT_FALSE(HoldsKeptHostBytes(HostNameToEngineText("\xE8\xA1\xA8")));  // 表: trail byte 0x5C
    EXPECT_TRUE(HoldsKeptHostBytes(HostNameToEngineText("a\xC2\xA5" "b")));
    // A folder's dots are kept: the engine would take "..", the name, for a step of its own.
    EXPECT_NE(HostNameToEngineText(".."), "..");
}

TEST(HostNameText, EngineTextThatNoHostNameGivesIsRefused)
{
    std::string host;
    EXPECT_FALSE(EngineTextToHostName("\x85\x6F", host));   // a kept "/" would split the name
    EXPECT_FALSE(EngineTextToHostName("a\x85\x40", host));  // a kept NUL would end it
    EXPECT_FALSE(EngineTextToHostName("\x81", host));       // a lead byte cut off
    EXPECT_FALSE(EngineTextToHostName("\xA0x", host));      // no code page 932 character
    EXPECT_TRUE(host.empty());
}

TEST(HostNameText, MessagesShowHostNamesAsTheHostSpellsThem)
{
    const struct {
        std::string engine;
        std::string shown;
    } cases[] = {
        {"\x83\x74\x83\x48\x83\x8B\x83\x5F " + HostNameToEngineText("\xE9\x96\x8B\xE7\x99\xBA\xE3\x80\x9C"),
         "\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80 \xE9\x96\x8B\xE7\x99\xBA\xE3\x80\x9C"},  // フォルダ 開発〜
        {HostNameToEngineText("a\xC2\xA5" "b/G.INI"), "a\xC2\xA5" "b/G.INI"},
        {HostNameToEngineText("/tmp/caf\xE9/x") + " \x82\xAA", "/tmp/caf\\xE9/x \xE3\x81\x8C"},  // never dropped
        {"x\xA0y", "x?y"},  // no code page 932 character
    };
    for (const auto& c : cases)
        EXPECT_EQ(EngineTextForDisplay(c.engine), c.shown);
}

TEST(HostNameText, ACodePage932SpellingNamesTheSameFileOrThereIsNone)
{
    const struct {
        const char* host;
        const char* cp932;  // nullptr: no spelling
    } cases[] = {
        {"Start.qsn", "Start.qsn"},
        {"\xE3\x82\xB2\xE3\x80\x9C", "\x83\x51\x81\x60"},  // ゲ〜: the code both tildes share
        {"\xE3\x82\xB2\xEF\xBD\x9E", "\x83\x51\x81\x60"},  // ゲ～
        {"\xE2\x88\x92\xE2\x80\x96\xE2\x80\x94\xC2\xA2\xC2\xA3\xC2\xAC", "\x81\x7C\x81\x61\x81\x5C\x81\x91\x81\x92\x81\xCA"},
        {"a\xC2\xA5" "b", nullptr},  // 0x5C would split it
        {"\xE2\x80\xBE", nullptr},   // "~" is another name
        {"caf\xC3\xA9", nullptr},
        {"caf\xE9", nullptr},
        {"a\\b", nullptr},
    };
    for (const auto& c : cases) {
        std::string spelt;
        EXPECT_EQ(HostNameToCp932Spelling(c.host, spelt), c.cp932 != nullptr) << c.host;
        if (c.cp932) {
            EXPECT_EQ(spelt, c.cp932) << c.host;
        }
    }
}

} // namespace
