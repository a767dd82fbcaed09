#include "platform/menu/MenuText.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuTextTest, AccessKeyMarksGoAndCodePage932BecomesUtf8)
{
    struct Case {
        std::string cp932;
        std::string utf8;
    };
    // "ﾌｧｲﾙ(&F)" in half-width katakana, "終了(&Q)", a doubled "&", a plain text.
    for (const Case& c : {Case{"\xCC\xA7\xB2\xD9(&F)", "ﾌｧｲﾙ(F)"}, Case{"\x8F\x49\x97\xB9(&Q)", "終了(Q)"},
                          Case{"A&&B", "A&B"}, Case{"Plain", "Plain"}, Case{"", ""}}) {
        EXPECT_EQ(MenuTextToUtf8(c.cp932), c.utf8);
    }
}

TEST(MenuTextTest, TheAccessKeyIsTheLowerCaseLetterAfterASingleAmpersand)
{
    struct Case {
        std::string cp932;
        char key;
    };
    // "ﾌｧｲﾙ(&F)", "終了(&Q)", a digit, a key after "&&", "&&" alone, a mark at the end, a
    // double-byte letter after the mark, no mark.
    for (const Case& c : {Case{"\xCC\xA7\xB2\xD9(&F)", 'f'}, Case{"\x8F\x49\x97\xB9(&Q)", 'q'}, Case{"&2 Two", '2'},
                          Case{"A&&B&c", 'c'}, Case{"A&&B", 0}, Case{"End&", 0}, Case{"&\x8F\x49", 0},
                          Case{"Plain", 0}}) {
        EXPECT_EQ(MenuAccessKey(c.cp932), c.key) << c.cp932;
    }
}

} // namespace
