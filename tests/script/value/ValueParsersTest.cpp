#include "script/value/ValueParsers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UnquoteString, JoinsTheQuotedParts)
{
    struct Case { const char* text; const char* value; };
    const Case cases[] = {
        {"x=\"abc\"", "abc"},
        {"\"a\"\"b\"", "a\"b"},
        {"\"ab\" , \"cd\"", "abcd"},
        {"\"\"", ""},
        {"no quotes", ""},
        {"\"open to the end", "open to the end"},
        // The trail byte 0x22 of a double-byte character outside a part opens nothing.
        {"\x81\x22\"in\"", "in"},
        // Inside a part, a trail byte equal to '"' does not close it.
        {"\"\x81\x22x\"", "\x81\x22x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnquoteString(c.text), c.value) << c.text;
}

TEST(UnquoteString, KeepsAtMost999BytesAndNeverSplitsACharacter)
{
    EXPECT_EQ(UnquoteString("\"" + std::string(1200, 'a') + "\"").size(), 999u);
    std::string text = "\"" + std::string(998, 'a') + "\x82\xA0\"";
    EXPECT_EQ(UnquoteString(text), std::string(998, 'a'));
    // A lead byte cut off by the end is kept as one byte, nothing read beyond.
    EXPECT_EQ(UnquoteString("\"ab\x82"), "ab\x82");
}

} // namespace
