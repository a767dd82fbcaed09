/*
 * Checks the built-in script files that a fresh QProxyFiles holds: eight files at fixed indices
 * with lower-case names, and their exact lines. It also checks how QScriptFile parses them into
 * keys, labels and command lines. Lookups by name ignore case, as the mixed-case names passed to
 * ProxyLines and Load show. The dialog files differ from one another only in their table lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/file/QScriptFile.h"
#include "script/proxy/QProxyFiles.h"

namespace {

// Returns the stored lines of a named file. For a missing name it records a failure and returns a
// static empty list, so the caller gets a valid reference and never indexes out of range.
const std::vector<std::string>& ProxyLines(const QProxyFiles& files, const char* name)
{
    const std::int32_t index = files.Find(name);
    EXPECT_GE(index, 0) << name;
    static const std::vector<std::string> kNone;
    return index >= 0 ? files.GetFile(index).Lines : kNone;
}

TEST(BuiltInFiles, EightFilesInOrderWithLowerCaseNames)
{
    const QProxyFiles files;
    const std::vector<std::string> names = {":null.qan", ":default.qsn", ":default.qmn", ":normal.qmn",
                                            ":two.qdg", ":twosel.qdg", ":threesel.qdg", ":four.qdg"};
    ASSERT_EQ(files.GetFileCount(), 8);
    for (std::int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(files.GetFile(i).FileName, names[static_cast<std::size_t>(i)]);
    // Built-in files do not count as a change to the table.
    EXPECT_FALSE(files.IsModified());
    EXPECT_TRUE(ProxyLines(files, ":Null.qan").empty());
    EXPECT_EQ(ProxyLines(files, ":Default.qsn"), (std::vector<std::string>{"@CIP 100", "@CED"}));
}

TEST(BuiltInFiles, DialogTwoLineByLine)
{
    // Twelve key lines, the label, four rounds of four commands and a closing @CED: 13 + 16 + 1 =
    // 30 lines.
    std::vector<std::string> expected = {
        "#TFC=0,1,100,101",
        "#TXA=5,5,290,70",
        "$TDF=\"<FONT=0><SIZE=20><TRACK=-3><FEED=0><S><ALIGN=center>\"",
        "#TBP=0,0,0,0",
        "$CGF=\"<300*75:0000FF:150>\"",
        "#ALL=0,0",
        "#EFC=1,10,10,3,0,0,0,0",
        "#EFC=2,10,10,1,0,200,0,0",
        "#POS=0,0,0",
        "#BNP=100,-1,-1,1,2, 101,-1,-1,1,2",
        "#BTR=100,2, 101,2",
        "#BCP=1",
        ":2",
    };
    for (int i = 0; i < 4; ++i)
        expected.insert(expected.end(), {"@ADR 2,0,0", "@CWT 100", "@AER", "@CWT 80"});
    expected.push_back("@CED");
    const QProxyFiles files;
    EXPECT_EQ(ProxyLines(files, ":TWO.qdg"), expected);
    // The reader takes it whole: its keys, its label and the 17 commands after it.
    QScriptFile file;
    ASSERT_TRUE(file.Load(":TWO.qdg", -1));
    EXPECT_EQ(file.GetLineCount(), 18);
    EXPECT_EQ(file.FindLabel(":2"), 0);
    QFixed number = 0;
    EXPECT_TRUE(file.GetNumber("#BCP", number, 0));
    EXPECT_EQ(number, kFixedOne);
}

TEST(BuiltInFiles, DialogsDifferOnlyInTheirTableLines)
{
    const QProxyFiles files;
    const auto& twoSel = ProxyLines(files, ":TwoSel.qdg");
    const auto& threeSel = ProxyLines(files, ":ThreeSel.qdg");
    const auto& four = ProxyLines(files, ":FOUR.qdg");
    // The two-choice file has eleven key lines with its label at index 11. The four-choice file
    // adds #BCP at index 11, which makes it one line longer.
    ASSERT_EQ(twoSel.size(), 29u);
    ASSERT_EQ(threeSel.size(), 29u);
    ASSERT_EQ(four.size(), 30u);
    EXPECT_EQ(twoSel[0], "#TFC=0,1,100,101,102");
    EXPECT_EQ(twoSel[1], "#TXA=5,5,180,70");
    EXPECT_EQ(twoSel[4], "$CGF=\"<190*75:0000FF:150>\"");
    EXPECT_EQ(twoSel[7], "#EFC=2,10,10,1,0,128,128,0");
    EXPECT_EQ(twoSel[9], "#BNP=100,-1,-1,1,2, 101,-1,-1,1,2, 102,-1,-1,1,2");
    EXPECT_EQ(twoSel[10], "#BTR=100,2, 101,2, 102,2");
    EXPECT_EQ(twoSel[11], ":2");
    EXPECT_EQ(threeSel[1], "#TXA=5,5,180,90");
    EXPECT_EQ(threeSel[4], "$CGF=\"<190*96:0000FF:150>\"");
    EXPECT_EQ(threeSel[9], "#BNP=100,-1,-1,1,2, 101,-1,-1,1,2, 102,-1,-1,1,2, 103,-1,-1,1,2");
    EXPECT_EQ(four[0], "#TFC=0,1,100,101,102,103");
    EXPECT_EQ(four[7], "#EFC=2,10,10,1,0,200,0,0");
    EXPECT_EQ(four[10], "#BTR=100,2, 101,2, 102,2, 103,2");
    EXPECT_EQ(four[11], "#BCP=1");
}

TEST(BuiltInFiles, MenuLinesKeepEveryBlankAsCodePage932)
{
    const QProxyFiles files;
    const auto& menu = ProxyLines(files, ":Default.qmn");
    ASSERT_EQ(menu.size(), 5u);
    // "ﾌｧｲﾙ" is four half-width katakana bytes and "終了" two double-byte characters.
    EXPECT_EQ(menu[0], "$MNS = \"\xCC\xA7\xB2\xD9(&F)\",     \".\x8F\x49\x97\xB9(&Q)\"");
    // The runs of blanks and the trailing comma are kept exactly as stored.
    EXPECT_EQ(menu[4], "#MNF = 0,15,  0,22,23,  0,41,  0,51,0,52,53,0,54,");
    const auto& normal = ProxyLines(files, ":Normal.qmn");
    ASSERT_EQ(normal.size(), 6u);
    EXPECT_EQ(normal[0], "$MNS = \"ﾌｧｲﾙ(&F)\",     \".ﾛｰﾄﾞ(&L)\", \".ｾｰﾌﾞ(&L)\", \".\", \".終了(&Q)\"");
    EXPECT_EQ(normal[2], "$MNS = \"文字表示(&M)\", \".表示速度(&S)...\", \".ﾌｫﾝﾄ(&F)...\", \".\", "
                         "\".既読ﾒｯｾｰｼﾞをｽｷｯﾌﾟ(&P)\", \".ﾒｯｾｰｼﾞの早送り(&N)\" , \".ﾒｯｾｰｼﾞの巻戻し(&R)\"");
    EXPECT_EQ(normal[4], "$MNS = \"ﾍﾙﾌﾟ(&H)\",     \".ﾍﾙﾌﾟ(&H)\", \".\", \".ﾎｰﾑﾍﾟｰｼﾞを表示(&U)\", "
                         "\".ﾊﾞｰｼﾞｮﾝ情報(&U)\", \".\", \".ｼｽﾃﾑのﾊﾞｰｼﾞｮﾝ(&S)\"");
}

TEST(BuiltInFiles, ParseIntoTheirKeysAndLines)
{
    QScriptFile file;
    ASSERT_TRUE(file.Load(":TWO.qdg", -1));
    ASSERT_EQ(file.GetLineCount(), 18);   // the label, 16 commands and "@CED"
    // The label carries no command id, so its id is -1.
    EXPECT_EQ(file.GetCommandId(0), -1);
    EXPECT_EQ(file.FindLabel(":2"), 0);
    EXPECT_EQ(file.GetLineText(17), "@CED");
    // GetSourceLine counts from one in the stored file: @CED is the 30th of the 30 lines of
    // :TWO.qdg.
    EXPECT_EQ(file.GetSourceLine(17), 30);

    ASSERT_TRUE(file.Load(":TwoSel.qdg", -1));
    EXPECT_EQ(file.GetLineCount(), 18);
    EXPECT_EQ(file.GetSourceLine(17), 29);
    QFixed bnp[16] = {};
    file.SelectKey("#BNP");   // one line, three groups of five, read n at a time
    // While the line still holds five values, GetNumbers returns 0. The third call therefore
    // begins at 102, stored as 10200000000, followed by -1.
    EXPECT_EQ(file.GetNumbers(bnp, 5), 0);
    EXPECT_EQ(file.GetNumbers(bnp + 5, 5), 0);
    EXPECT_EQ(file.GetNumbers(bnp + 10, 5), 0);
    EXPECT_EQ(bnp[10], 10200000000);
    EXPECT_EQ(bnp[11], -100000000);
    // A fourth call finds nothing left and returns 1.
    EXPECT_EQ(file.GetNumbers(bnp + 15, 5), 1);

    struct MenuCase {
        const char* name;
        std::int32_t numbers;
        std::int32_t menus;
    };
    // Menus hold only keys and no lines. #MNF holds 15 numbers in :Default.qmn and 26 in
    // :Normal.qmn, and its second value is 15 or 11 respectively.
    for (const MenuCase c : {MenuCase{":Default.qmn", 15, 4}, MenuCase{":Normal.qmn", 26, 5}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(file.Load(c.name, -1));
        EXPECT_EQ(file.GetLineCount(), 0);
        std::vector<QFixed> numbers(static_cast<std::size_t>(c.numbers) + 1);
        file.SelectKey("#MNF");
        EXPECT_EQ(file.GetNumbers(numbers.data(), c.numbers), 0);
        EXPECT_EQ(numbers[1], c.name[1] == 'D' ? 1500000000 : 1100000000);
        // Once every number has been taken, asking for one more returns 1.
        EXPECT_EQ(file.GetNumbers(numbers.data(), 1), 1);
        std::string text;
        // Both menus begin their first $MNS list with the same item.
        EXPECT_TRUE(file.GetString("$MNS", text, ""));
        EXPECT_EQ(text, "ﾌｧｲﾙ(&F)");
    }

    ASSERT_TRUE(file.Load(":Null.qan", -1));
    // The null file has neither lines nor keys.
    EXPECT_EQ(file.GetLineCount(), 0);
}

}  // namespace
