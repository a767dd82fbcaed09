/*
 * Checks TokenizeArgument. It scans one argument from a start offset, appends it as postfix tokens
 * and returns the offset where the next argument begins. In variable mode the leading name goes to
 * the name out-parameter and only the subscript expressions are tokenized. In the postfix, G, S, E
 * and N stand for >=, <=, == and !=, '`' applies a subscript, and M negates.
 */
#include "script/compiler/TokenizeArgument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/debug/DebugLineCapture.h"

namespace {

// Tokens joined by blanks: numbers in raw fixed point, everything else as text.
std::string Render(const std::vector<QValue>& tokens)
{
    std::string s;
    for (const QValue& t : tokens) {
        if (!s.empty())
            s += ' ';
        // Numbers print as raw fixed-point integers, so 1 renders as 100000000.
        s += t.text == "n" ? std::to_string(t.number) : t.text;
    }
    return s;
}

std::string Postfix(const char* text, bool variable = false, std::string* name = nullptr)
{
    std::vector<QValue> tokens;
    std::string varName;
    // No parsed line is passed, and the returned offset is not used by this helper.
    TokenizeArgument(text, 0, variable, nullptr, tokens, varName);
    if (name)
        *name = varName;
    return Render(tokens);
}

TEST(TokenizeArgument, PostfixGoldens)
{
    CDebugLineCapture capture;
    struct Case { const char* text; const char* postfix; };
    // A negation emits 0 before its operand and M after it, so -2^2 becomes 0 2 2 ^ M and negates
    // the power. Doubled quotes inside a literal collapse to one, and scanning stops at a comma,
    // leaving 1.5 alone.
    const Case cases[] = {
        {"(1+2)-3", "100000000 200000000 + 300000000 -"},
        {"#a-(#b+#c)*#d", "#a #b #c + #d * -"},
        {"2*(3+4)^2", "200000000 300000000 400000000 + 200000000 ^ *"},
        {"#a[1]-1", "#a 100000000 ` 100000000 -"},
        {"-2^2", "0 200000000 200000000 ^ M"},
        {"10 + #a[2] * -3", "1000000000 #a 200000000 ` 0 300000000 M * +"},
        {"2^-1", "200000000 0 ^ 100000000 M"},          // the negation takes "^"'s place
        {"1 >= 2 <= 3 == 4 != 5", "100000000 200000000 G 300000000 S 400000000 E 500000000 N"},
        {"#a = 1 | 0 & 2", "#a 100000000 0 | 200000000 & ="},
        {"7 % 2 \\ 3", "700000000 200000000 % 300000000 \\"},
        {"#ab1", "100000000"},                          // the number replaces the name
        {"\"a\"\"\"\"b\" + \"c\"\"\"", "\"a\"\"b \"c\" +"},
        {"\"\x82\x22\"", "\"\x82\x22"},                 // a trail byte never ends a literal
        {"1.5 , 99", "150000000"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Postfix(c.text), c.postfix) << c.text;
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(TokenizeArgument, VariableModeNamesAndSubscripts)
{
    CDebugLineCapture capture;
    struct Case { const char* text; const char* name; const char* postfix; };
    // Several subscripts are listed one after another with no operator joining them, and a bare
    // name leaves the postfix empty.
    const Case cases[] = {
        {"#abc", "#abc", ""},
        {"  $s , 1", "$s", ""},
        {"#a[2]", "#a", "200000000"},
        {"#a[#i+1]", "#a", "#i 100000000 +"},
        {"#a[1][2]", "#a", "100000000 200000000"},
    };
    for (const Case& c : cases) {
        std::string name;
        EXPECT_EQ(Postfix(c.text, true, &name), c.postfix) << c.text;
        EXPECT_EQ(name, c.name) << c.text;
    }
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(TokenizeArgument, ReturnsWhereTheNextArgumentStarts)
{
    CDebugLineCapture capture;
    struct Case { const char* text; bool variable; std::size_t next; };
    // The offset lands just past a comma, or just past the '}', '!' or '?' that ends the argument,
    // or at the end of the text.
    const Case cases[] = {
        {"1,2", false, 2}, {"1}rest", false, 2}, {"12", false, 2}, {"1!x", false, 2},
        {"1?x", false, 2}, {"#a,1", true, 3}, {"#a[1],2", true, 6}, {"#a", true, 2},
        // A stray byte is one byte, a lead byte too: its partner is scanned on its own.
        {"\x82\xA0,1", false, 1}, {"#a\x83},1", true, 4},
    };
    for (const Case& c : cases) {
        std::vector<QValue> tokens;
        std::string name;
        EXPECT_EQ(TokenizeArgument(c.text, 0, c.variable, nullptr, tokens, name), c.next) << c.text;
    }
}

TEST(TokenizeArgument, StrayBytesAreReportedOneByOne)
{
    // 0x83 0x8F: a lead byte and a trail byte that is no token either.
    CDebugLineCapture capture;
    std::vector<QValue> tokens;
    std::string name;
    const std::string text = "#a\x83\x8F";
    // Each of the two trailing bytes is consumed and reported on its own, and the return is the
    // full length, 4.
    EXPECT_EQ(TokenizeArgument(text, 0, true, nullptr, tokens, name), 4u);
    const std::string stray = "【エラー】 不適切な引数か、不適切な文字があります.";
    EXPECT_EQ(capture.Lines(), (std::vector<std::string>{stray, stray}));
}

} // namespace
