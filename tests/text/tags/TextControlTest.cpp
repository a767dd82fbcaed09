#include "text/tags/TextControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/debug/DebugLineCapture.h"
#include "foundation/debug/DebugOutputFlag.h"
#include "foundation/log/ErrorLog.h"
#include "script/scope/QScope.h"
#include "text/tags/TagCodes.h"

namespace {

std::vector<LetterInfo> Parse(std::string_view text)
{
    std::vector<LetterInfo> letters;
    TextControl::SetLetterInfo(text, letters);
    return letters;
}

// A compact picture of the records: characters as themselves, tags as "<code>" with their
// values when set, ruby as "[a|b]".
std::string Show(const std::vector<LetterInfo>& letters)
{
    std::string out;
    for (const LetterInfo& l : letters) {
        if (l.IsTag()) {
            out += '<' + std::to_string(l.TagCode);
            if (l.Value1 != 0 || l.Value2 != 0)
                out += '=' + std::to_string(l.Value1) + "," + std::to_string(l.Value2);
            if (!l.StrValue.empty())
                out += ":" + l.StrValue;
            out += ">";
        } else {
            out += l.Text();
            if (!l.Ruby.empty()) {
                out += "[";
                for (std::size_t i = 0; i < l.Ruby.size(); ++i)
                    out += (i ? "|" : "") + l.Ruby[i];
                out += "]";
            }
        }
    }
    return out;
}

std::string LastReport()
{
    return g_ErrorLog.GetLastMessage();
}

void ClearReports()
{
    g_ErrorLog.Write("");
}

TEST(TextControl, TagsMarkersAndRuby)
{
    struct Case { const char* text; const char* records; };
    const Case cases[] = {
        {"<->", "<103>"},
        {"< B >x", "<52>x"},
        {"<SIZE=20.9>", "<51=20,0>"},
        {"<SIZE=-1.5>", "<51=-1,0>"},
        {"<SHADOW=3>", "<68=3,0>"},
        {"<SHADOW=3,-2>", "<68=3,-2>"},
        {"<ALIGN=Center>", "<150=1,0>"},
        {"<ALIGN=\"center\">", "<150>"},
        {"<ALIGN=RIGHT>", "<150=2,0>"},
        {"<SIZE>abc<B>", "<51>"},                       // the value runs to the next '>'
        {"<COL=\"FF8000\">", "<70:FF8000>"},
        {"<V=\"a>b\">", "<208:a>b>"},                  // '>' inside quotes belongs to the value
        {"<LT><GT><#><LV><GV><\\><[><]>", "<>#{}\\[]"},
        {"ABC#", "ABC<201>"},
        {"A#B", "A#B"},
        {"AB&", "AB<200>"},
        {"A&B%", "A&B%"},
        {"?はい%いいえ?", "<203>はい<103><204>いいえ<202>"},
        {"A\\B", "A<205><103>B"},
        {"A|B\tC", "A<103>B<101>C"},
        {"ソ\\", "ソ<205><103>"},                     // 83 5C is a letter, then the marker
        {"漢[かん]字", "漢[か|ん]字"},
        {"a[xy]", "a[x|y]"},
        {"漢[かん", ""},                                // ruby without its ']': nothing
        {"<C><WAIT=500><EFFECT><V=\"v01\"></V></EFFECT>", "<205><206=500,0><207><208:v01><209><210>"},
        {"<TRACK=2><TAB><BR><FEED=-4><BASELINE=3>", "<100=2,0><101><102><105=-4,0><106=3,0>"},
        {"<AUTOINDENT=\"「\"><FIRSTWORDRAP=\"。\"><WORDRAP></WORDRAP><NORETURN></NORETURN>",
         "<154:「><157:。><155><156><160><161>"},
        {"<LINEOVERMODE=1><CLICKSKIPMODE=2><SCROLLSPEED=5><AUTOVOICESTOP=2>",
         "<162=1,0><163=2,0><164=5,0><165=2,0>"},
        {"<F></F><GCOL=\"000000\"><SPEED=30>", "<66><67><72:000000><73=30,0>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(Parse(c.text)), c.records) << c.text;
}

TEST(TextControl, BadTagsRecoverAtTheirPlace)
{
    struct Case { const char* text; const char* records; const char* report; };
    const Case cases[] = {
        {"<b>x", ">x", "TextControl::DivideTag() 未知のタグ"},
        {"<NONAME=5>y", "=5>y", "TextControl::DivideTag() 未知のタグ"},
        {"<>z", ">z", "TextControl::DivideTag() 未知のタグ"},
        {"a<SIZE", "a", "TextControl::DivideTag() 予期せぬ終端"},
        {"a<SIZE=12", "a<51>", "TextControl::DivideTag() 予期せぬ終端"},
        {"<B=1>q", "<52>=1>q", "TextControl::DivideTag() 設定値不要なタグに値を設定している"},
        {"<LT=1>", "<=1>", "TextControl::DivideTag() 設定値不要なタグに値を設定している"},
    };
    for (const Case& c : cases) {
        ClearReports();
        EXPECT_EQ(Show(Parse(c.text)), c.records) << c.text;
        EXPECT_EQ(LastReport(), c.report) << c.text;
    }
}

TEST(TextControl, ScannersStopAtTheEndAndAtAZeroByte)
{
    // A lead byte followed by the end is a one-byte character, also inside ruby and tags.
    EXPECT_EQ(Show(Parse("A\x82")), "A\x82");
    EXPECT_EQ(Show(Parse("a[\x82")), "");
    EXPECT_EQ(Show(Parse("<V=\"\x82")), "<208>");   // ended inside the value: empty value
    EXPECT_EQ(Parse(std::string_view("AB\0CD", 5)).size(), 2u);

    std::size_t position = 0;
    int code = 0;
    std::string value;
    ClearReports();
    EXPECT_EQ(TextControl::DivideTag("x<B>", position, code, value), TextControl::TagResult::BadCall);
    EXPECT_EQ(LastReport(), "TextControl::DivideTag() 不正な呼び出し");
    position = 1;
    EXPECT_EQ(TextControl::DivideTag("x<SIZE=4>y", position, code, value), TextControl::TagResult::Ok);
    EXPECT_EQ(code, 51);
    EXPECT_EQ(value, "4");
    EXPECT_EQ(position, 9u);
}

TEST(TextControl, TokensAndSplits)
{
    std::size_t position = 1;
    std::string out;
    EXPECT_TRUE(TextControl::SearchEndOfToken("{\"a}b\"}c", position, out, '}'));
    EXPECT_EQ(out, "\"a}b\"");
    EXPECT_EQ(position, 7u);
    position = 0;
    EXPECT_FALSE(TextControl::SearchEndOfToken("abc", position, out, '}'));
    EXPECT_EQ(out, "abc");
    EXPECT_EQ(position, 3u);

    std::string before;
    std::string after;
    TextControl::SplitAt("$a:\"T:5\"", before, after, ':');
    EXPECT_EQ(before, "$a");
    EXPECT_EQ(after, "\"T:5\"");
    TextControl::SplitAt("#b", before, after, ':');
    EXPECT_EQ(before, "#b");
    EXPECT_EQ(after, "");
}

class BraceValues : public ::testing::Test {
protected:
    void SetUp() override
    {
        scope.DefineWorld("#score", 1);
        scope.DefineWorld("$name", 1);
        scope.SetNumber(1234 * kFixedOne, "#score", 0);
        TextControl::SetScope(&scope);
    }
    void TearDown() override { TextControl::SetScope(nullptr); }
    std::string Expand(std::string_view name, std::string_view text)
    {
        scope.SetString(name, "$name", 0);
        return TextControl::ExpandValues(text);
    }
    QScope scope;
};

TEST_F(BraceValues, ExpandStringsByTheirFormat)
{
    struct Case { const char* name; const char* text; std::string out; };
    const std::vector<Case> cases = {
        {"AB", "{$name:T6}", "AB    "},
        {"AB", "{$name:T6R}", "    AB"},
        {"AB", "{$name:T6C}", "  AB  "},
        {"AB", "{$name:T5C}", " AB  "},                // an odd fill: the smaller half before
        {"AB", "{$name:T9CF＊}", "＊AB＊＊ "},          // three fills and the odd blank after
        {"AB", "{$name:T5F＊}", "AB＊ "},
        {"AB", "{$name:t5f＊r}", " ＊AB"},
        {"AB", "{$name:T6F.}", "AB...."},
        {"<B>", "{$name:E}", "<LT>B<GT>"},
        {"a#{|}", "{$name:e}", "a<#><LV><|><GV>"},
        {"あいう", "{$name:O3}", "あ"},
        {"あいう", "{$name:O4}", "あい"},
        {"あいう", "{$name:O0}", "あいう"},             // no digits after O: no limit
        {"A1 ~\\", "{$name:W}", "\x82\x60\x82\x50\x81\x40\x81\x60\x81\x5F"},
        {"ab", "x{$name}y", "xaby"},
        {"ab", "{$name + \"}\"}", "ab}"},              // '}' inside quotes is part of the value
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.name, c.text), c.out) << c.text;
}

TEST_F(BraceValues, NumbersUseTheNumberFormat)
{
    EXPECT_EQ(Expand("", "{#score}点"), "1234点");
    EXPECT_EQ(Expand("", "{#score:I6}"), "  1234");
    // The value's own tags are read afterwards; the expanded text is not searched for braces.
    EXPECT_EQ(Show(Parse("{$name}")), "");
    scope.SetString("<B>{x}", "$name", 0);
    EXPECT_EQ(Show(Parse("{$name}")), "<52>{x}");
}

TEST_F(BraceValues, AValueWithoutItsBraceTakesTheRest)
{
    ClearReports();
    EXPECT_EQ(Expand("zz", "a{$name"), "azz");
    EXPECT_EQ(LastReport(), "TextControl::SearchEndOfToken() 予期せぬ終端");
}

TEST_F(BraceValues, AStringEndingInALeadByteIsNotTakenApart)
{
    // "{$s}" where the value's last byte is 0x82: the lead byte stays one byte of its own and
    // the brace after the value is not swallowed.
    EXPECT_EQ(Expand("x\x82", "{$name}{$name}"), "x\x82x\x82");
    EXPECT_EQ(Show(Parse("{$name}")), "x\x82");
}

TEST_F(BraceValues, ScriptLinesOfAnySizeExpandWhole)
{
    const std::string big(60000, 'a');
    scope.SetString(big, "$name", 0);
    const std::string text = std::string("{$name:T99999}").append(50000, 'b');
    const std::string out = TextControl::ExpandValues(text);
    ASSERT_EQ(out.size(), 99999u + 50000u);
    EXPECT_EQ(out.substr(0, 60000), big);
    // The number after T is capped at 99,999.
    EXPECT_EQ(Expand("", "{$name:T1234567}").size(), 99999u);
}

// A short line of brace values can widen to millions of letters: the expansion and the
// records of one text stop at their bounds, with a warning, and no more is built.
TEST_F(BraceValues, OneTextStopsAtItsBoundsWithAWarning)
{
    SetDebugOutputFlag(true);
    CDebugLineCapture capture;
    std::string line;
    for (int k = 0; k < 200; ++k)
        line += "{$name:T99999}";   // 2,800 bytes, 20 million blanks
    const std::string expanded = Expand("", line);
    EXPECT_EQ(expanded.size(), TextControl::kMaxExpandedBytes);

    std::vector<LetterInfo> letters(1);
    TextControl::SetLetterInfo(line, letters);
    EXPECT_EQ(letters.size(), 1 + TextControl::kMaxLetters);
    EXPECT_EQ(letters.back().Text(), " ");
    // (The fixture's five-byte variable name has the script compiler report errors too.)
    std::vector<std::string> warnings;
    for (const std::string& line : capture.Lines())
        if (line.rfind("【警告】", 0) == 0)
            warnings.push_back(line);
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"【警告】 メッセージの展開後の長さが 1048576 バイトを超えたので、以降を切り捨てました.",
                                        "【警告】 メッセージの展開後の長さが 1048576 バイトを超えたので、以降を切り捨てました.",
                                        "【警告】 メッセージの文字数が 100000 を超えたので、以降を切り捨てました."}));

    // The cut keeps whole characters: an odd byte before double-byte fills leaves the last
    // one that would cross the bound out.
    std::string wide = "x";
    for (int k = 0; k < 20; ++k)
        wide += "{$name:T99999F＊}";
    const std::string odd = Expand("", wide);
    ASSERT_EQ(odd.size(), TextControl::kMaxExpandedBytes - 1);
    EXPECT_EQ(odd.substr(odd.size() - 2), "＊");
    SetDebugOutputFlag(false);
}

} // namespace
