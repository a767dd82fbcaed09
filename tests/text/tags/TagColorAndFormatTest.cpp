#include "text/tags/QStrConvert.h"
#include "text/tags/TagColor.h"

#include <gtest/gtest.h>

#include "foundation/log/ErrorLog.h"

namespace {

TEST(TagColor, SixDigitsWithRedInTheLowByte)
{
    EXPECT_EQ(ParseTagColor("FFDEAD"), 0xADDEFFu);
    EXPECT_EQ(ParseTagColor("ff8000"), 0x0080FFu);
    EXPECT_EQ(ParseTagColor("0000fF"), 0xFF0000u);
    g_ErrorLog.Write("");
    EXPECT_EQ(ParseTagColor(""), 0u);               // an unquoted COL leaves an empty string
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "色指定に誤りがある.");
    EXPECT_EQ(ParseTagColor("FFxx80"), 0x8000FFu);  // only the bad pair counts 0
    EXPECT_EQ(ParseHexPair('a', 'B'), 0xAB);
}

TEST(StrConvertFormat, ReadsItsLetters)
{
    QStrConvertFormat f;
    f.StrToFormat("wcT12o3E");
    EXPECT_TRUE(f.m_Wide);
    EXPECT_EQ(f.m_Align, 1);
    EXPECT_EQ(f.m_Width, 12);
    EXPECT_EQ(f.m_Maximum, 3);
    EXPECT_TRUE(f.m_Escape);

    f.StrToFormat("RTF");       // 'T' without digits gives 0, a final F a blank fill
    EXPECT_EQ(f.m_Align, 2);
    EXPECT_EQ(f.m_Width, 0);
    EXPECT_STREQ(f.m_Fill, " ");

    f.StrToFormat("漢T3");      // a double-byte character is skipped whole
    EXPECT_EQ(f.m_Width, 3);

    g_ErrorLog.Write("");
    f.StrToFormat("T2F\x82");   // a lead byte cut off after F ends the scan
    EXPECT_EQ(g_ErrorLog.GetLastMessage(), "QStrConvertFormat::StrToFormat");
    EXPECT_EQ(f.m_Width, 2);
    EXPECT_STREQ(f.m_Fill, " ");
}

TEST(StrConvert, DefaultOptionsCopy)
{
    EXPECT_EQ(QStrConvert::StrToStr("a<b>"), "a<b>");
    EXPECT_EQ(QStrConvert::StrToStr(""), "");
}

} // namespace
