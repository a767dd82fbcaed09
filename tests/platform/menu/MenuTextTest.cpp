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

} // namespace
