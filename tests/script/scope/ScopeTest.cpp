/*
 * Tests how QScope resolves a variable reference, given as a QValue whose number is a fixed-point
 * index and whose text is a sigil-prefixed name, against the innermost local table, the world
 * table and the game table. Each test records report lines through CDebugLineCapture and compares
 * them with the exact error texts, in order. Tables are inspected through VarData, keyed by
 * MakeVariableKey. The QScope API is reached both through references (GetNumber, SetNumberVar,
 * GetValue) and through a plain name with an integer index (SetNumber, SetString).
 */
#include "script/scope/QScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/debug/DebugLineCapture.h"
#include "script/scope/VariableKey.h"

namespace {

using Lines = std::vector<std::string>;

// Builds a reference as the interpreter passes one: the index is scaled by kFixedOne, so index 5
// becomes 5 * kFixedOne.
QValue ScopeRef(const char* name, std::int64_t index = 0) { return {index * kFixedOne, name}; }

// The report expected whenever #a is found but the index lies outside its elements.
const std::string kSubscript = "【エラー】 変数(#a) の添え字が宣言された範囲を超えた.";

TEST(QScope, LocalSubscriptMissFallsThroughToTheWorldScope)
{
    CDebugLineCapture capture;
    QScope scope;
    scope.DefineLocal("#a", 3);
    scope.DefineWorld("#a", 10);
    // The local #a holds three elements, so index 5 misses there; the subscript report is written,
    // and the lookup then finds the world's #a, which holds ten.
    scope.WorldScope.SetNumber(55 * kFixedOne, "#a", 5);
    EXPECT_EQ(scope.GetNumber(ScopeRef("#a", 5)), 55 * kFixedOne);
    EXPECT_EQ(capture.Lines(), Lines{kSubscript});
}

TEST(QScope, ReportSequencesOfFailedAccesses)
{
    // Each case has a fresh scope with a local #a of three elements and no world #a. An index
    // outside the range is reported twice: once for the range, then once as undeclared, because no
    // other scope holds the name. Tokens that are not variable names are reported only as a type
    // mismatch. Every failed read yields 0.
    struct Case { const char* what; QValue ref; Lines lines; };
    const Case cases[] = {
        {"undeclared", ScopeRef("#x"), {"【エラー】 宣言されていない変数(#x) にアクセスした."}},
        {"negative index", ScopeRef("#a", -1),
         {kSubscript, "【エラー】 宣言されていない変数(#a) にアクセスした."}},
        {"past the end", ScopeRef("#a", 3),
         {kSubscript, "【エラー】 宣言されていない変数(#a) にアクセスした."}},
        {"string literal", QValue{0, "\"abc"}, {"【エラー】 型が一致しない."}},
        {"operator token", QValue{0, "+"}, {"【エラー】 型が一致しない."}},
        // An index whose 32-bit truncation is 0 is still out of range.
        {"index 2^32", QValue{(std::int64_t{1} << 32) * kFixedOne, "#a"},
         {kSubscript, "【エラー】 宣言されていない変数(#a) にアクセスした."}},
    };
    for (const Case& c : cases) {
        CDebugLineCapture capture;
        QScope scope;
        scope.DefineLocal("#a", 3);
        EXPECT_EQ(scope.GetNumber(c.ref), 0) << c.what;
        EXPECT_EQ(capture.Lines(), c.lines) << c.what;
    }
}

TEST(QScope, ArraysAtTheirBoundsAndKeysOfFourBytes)
{
    CDebugLineCapture capture;
    QScope scope;
    scope.DefineWorld("#abcd", 4);
    // #abce is never declared, yet its store lands in #abcd's element 3. The test expects names
    // whose first four bytes match to share one variable.
    scope.SetNumberVar(ScopeRef("#abce", 3), 7 * kFixedOne);   // same key #abc
    scope.SetNumberVar(ScopeRef("#abc", 0), kFixedOne);
    EXPECT_EQ(scope.GetNumber(ScopeRef("#abc", 3)), 7 * kFixedOne);
    EXPECT_EQ(scope.GetNumber(ScopeRef("#abcd", 0)), kFixedOne);
    // Fractional indices truncate toward zero: -0.5 addresses element 0.
    EXPECT_EQ(scope.GetNumber(QValue{-kFixedOne / 2, "#abc"}), kFixedOne);
    EXPECT_TRUE(capture.Lines().empty());

    scope.DefineWorld("$abc", 2);   // the other sigil is another variable
    scope.SetStringVar(ScopeRef("$abc", 1), "hi");
    EXPECT_EQ(scope.GetString(ScopeRef("$abc", 1)), "hi");
    // A token that starts with a quote is a string literal; GetString returns its text after the
    // quote.
    EXPECT_EQ(scope.GetString(QValue{0, "\"lit"}), "lit");
    EXPECT_TRUE(capture.Lines().empty());
}

// Uses at(), so a name that was never entered throws std::out_of_range instead of counting 0.
std::size_t ElementCount(const QScopeTable& table, const char* name)
{
    const QVariable& v = table.VarData.at(MakeVariableKey(name));
    return v.numbers.size() + v.strings.size();
}

TEST(QScope, DeclarationsRefusedOrAdjusted)
{
    CDebugLineCapture capture;
    QScope scope;
    scope.DefineLocal("#a", 2);
    scope.SetNumber(9 * kFixedOne, "#a", 1);
    // The second declaration asks for 5 elements, but the table keeps the first entry: 2 elements,
    // with the value 9 still in element 1.
    scope.DefineLocal("#a", 5);   // a second declaration keeps the first
    EXPECT_EQ(scope.GetNumber(ScopeRef("#a", 1)), 9 * kFixedOne);
    EXPECT_EQ(ElementCount(scope.LocalScope.back(), "#a"), 2u);
    EXPECT_EQ(capture.Lines(), Lines{"【エラー】 既に宣言されている変数(#a) を宣言した."});
    capture.Clear();

    // Counts of zero or below are not reported and still leave one element.
    scope.DefineWorld("#z", 0);
    scope.DefineWorld("#n", -7);
    EXPECT_EQ(ElementCount(scope.WorldScope, "#z"), 1u);
    EXPECT_EQ(ElementCount(scope.WorldScope, "#n"), 1u);
    EXPECT_TRUE(capture.Lines().empty());

    // 5000000 is capped at 1048576 elements, and the cap is reported.
    scope.DefineGame("$big", 5000000);
    EXPECT_EQ(ElementCount(scope.GameScope, "$big"), 1048576u);
    EXPECT_EQ(capture.Lines(), Lines{"【エラー】 変数($big) の要素数が多すぎます."});
    capture.Clear();

    // A name without sigil is entered without elements: every access is out of range.
    scope.DefineWorld("abc", 3);
    EXPECT_EQ(ElementCount(scope.WorldScope, "abc"), 0u);
}

// Names of both sigils, made of the bytes a script's names are made of, enough for a few pages.
std::vector<std::string> ManyNames()
{
    // The first letter runs over 28 bytes ('_' to 'z') and the second over 14 ('_', 'a', ... 'y'),
    // so 2 * 28 * 14 = 784 names of three bytes each.
    std::vector<std::string> names;
    for (const char sigil : {'#', '$'})
        for (char a = '_'; a <= 'z'; ++a)
            for (char b = '_'; b <= 'z'; b += 2)
                names.push_back({sigil, a, b});
    return names;
}

// What a table holds, in its own order: each key with its element counts and first element.
using TableShape = std::vector<std::tuple<std::uint32_t, std::size_t, std::size_t, QFixed, std::string>>;

// Records per key the count of number elements, the count of string elements and the first value
// of each kind, in the table's own walk order. Comparing two shapes therefore also checks that the
// key order matches.
TableShape ShapeOf(const QScopeTable& table)
{
    TableShape shape;
    for (const auto& [key, variable] : table.VarData)
        shape.emplace_back(key, variable.numbers.size(), variable.strings.size(),
                           variable.numbers.empty() ? 0 : variable.numbers[0],
                           variable.strings.empty() ? std::string() : std::string(variable.strings[0].view()));
    return shape;
}

// Game.qls's "@CDW" lines and a script's "@CDF" lines declare names in whatever order they are
// written: every order makes the same table. A name declared again, wherever its page lies, is
// reported and keeps its elements and values.
TEST(QScope, DeclarationsInAnyOrderMakeOneTableAndASecondKeepsTheFirst)
{
    const std::vector<std::string> names = ManyNames();
    // Gives 1 to 3 elements from the name's third byte; for "#_a", 'a' is 97 and 97 % 3 = 1, so 2
    // elements.
    const auto count = [](const std::string& name) { return std::int64_t{1} + static_cast<unsigned char>(name[2]) % 3; };
    std::vector<std::string> ascending = names;
    std::sort(ascending.begin(), ascending.end(),
              [](const std::string& a, const std::string& b) { return MakeVariableKey(a) < MakeVariableKey(b); });
    std::vector<std::string> descending(ascending.rbegin(), ascending.rend());
    std::vector<std::string> shuffled = names;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));

    // Pointers to members let one loop run the world and game declarations against their own
    // tables.
    struct Kind { const char* what; void (QScope::*define)(std::string_view, std::int64_t); QScopeTable QScope::*table; };
    const Kind kinds[] = {{"world (@CDW)", &QScope::DefineWorld, &QScope::WorldScope},
                          {"game (@CDG)", &QScope::DefineGame, &QScope::GameScope}};
    struct Order { const char* what; const std::vector<std::string>& names; };
    for (const Kind& kind : kinds) {
        TableShape expected;
        for (const Order& order : {Order{"ascending", ascending}, Order{"descending", descending},
                                   Order{"shuffled", shuffled}}) {
            SCOPED_TRACE(std::string(kind.what) + ", " + order.what);
            CDebugLineCapture capture;
            QScope scope;
            for (const std::string& name : order.names)
                (scope.*kind.define)(name, count(name));
            const QScopeTable& table = scope.*kind.table;
            // The ascending order's shape becomes the reference, and the descending and shuffled
            // orders must reproduce it exactly.
            if (expected.empty())
                expected = ShapeOf(table);
            EXPECT_EQ(ShapeOf(table), expected);
            ASSERT_EQ(table.VarData.size(), names.size());

            // Every fifth name gets a value, then is declared again with more elements.
            Lines reports;
            // Writes to the last element, index count - 1, so that a redeclaration with 9 elements
            // would show up if it grew or reset the variable.
            for (std::size_t i = 0; i < order.names.size(); i += 5) {
                const std::string& name = order.names[i];
                if (name[0] == '#')
                    scope.SetNumber(static_cast<QFixed>(i + 1) * kFixedOne, name, count(name) - 1);
                else
                    scope.SetString(name, name, count(name) - 1);
            }
            capture.Clear();
            // Each redeclaration must add exactly one report, in declaration order.
            for (std::size_t i = 0; i < order.names.size(); i += 5) {
                (scope.*kind.define)(order.names[i], 9);
                reports.push_back("【エラー】 既に宣言されている変数(" + order.names[i] + ") を宣言した.");
            }
            EXPECT_EQ(capture.Lines(), reports);
            for (std::size_t i = 0; i < order.names.size(); i += 5) {
                const std::string& name = order.names[i];
                EXPECT_EQ(ElementCount(table, name.c_str()), static_cast<std::size_t>(count(name))) << name;
                if (name[0] == '#')
                    EXPECT_EQ(scope.GetNumber(ScopeRef(name.c_str(), count(name) - 1)), static_cast<QFixed>(i + 1) * kFixedOne)
                        << name;
                else
                    EXPECT_EQ(scope.GetString(ScopeRef(name.c_str(), count(name) - 1)), name) << name;
            }
            EXPECT_EQ(table.VarData.size(), names.size());
        }
    }
    // A script's "@CDF" declares into the innermost local scope in the same way.
    TableShape world;
    {
        QScope scope;
        for (const std::string& name : ascending)
            scope.DefineWorld(name, count(name));
        world = ShapeOf(scope.WorldScope);
    }
    // A local table filled in another order must match the world table built in ascending order.
    // The outer local scope must stay empty, since DefineLocal writes only to the innermost one.
    for (const Order& order : {Order{"descending", descending}, Order{"shuffled", shuffled}}) {
        SCOPED_TRACE(std::string("local (@CDF), ") + order.what);
        QScope scope;
        scope.PushLocal();
        for (const std::string& name : order.names)
            scope.DefineLocal(name, count(name));
        EXPECT_EQ(ShapeOf(scope.LocalScope.back()), world);
        EXPECT_TRUE(scope.LocalScope.front().VarData.empty());
    }
}

TEST(QScope, StoresThroughReferencesAndReportsKindErrors)
{
    CDebugLineCapture capture;
    QScope scope;
    scope.DefineLocal("#n", 2);
    scope.DefineLocal("$s", 1);
    // A number stored into a $ variable, or a string into a # variable, is reported as a type
    // mismatch. A store to an undeclared name is reported as undeclared.
    scope.SetNumberVar(ScopeRef("$s"), kFixedOne);
    scope.SetStringVar(ScopeRef("#n"), "x");
    scope.SetNumber(kFixedOne, "#q", 0);
    EXPECT_EQ(capture.Lines(), (Lines{"【エラー】 型が一致しない.", "【エラー】 型が一致しない.",
                                      "【エラー】 宣言されていない変数(#q) にアクセスした."}));
    capture.Clear();

    scope.SetStringVar(ScopeRef("$s"), "abc");
    // GetValue turns a reference into a value. A number variable gives text "n" with its number (0
    // here, since the element was never set); a string variable gives its text prefixed with a
    // quote.
    const QValue number = scope.GetValue(ScopeRef("#n", 1));
    const QValue text = scope.GetValue(ScopeRef("$s"));
    EXPECT_EQ(number.text, "n");
    EXPECT_EQ(number.number, 0);
    EXPECT_EQ(text.text, "\"abc");
    // A value whose text is already "n" comes back unchanged, whereas the operator token "*" is
    // reported as a type mismatch and read as the number 0.
    EXPECT_EQ(scope.GetValue(QValue{5, "n"}).number, 5);
    EXPECT_EQ(scope.GetValue(QValue{0, "*"}).text, "n");
    EXPECT_EQ(capture.Lines(), Lines{"【エラー】 型が一致しない."});
}

TEST(QScope, StringsPastTheBoundAreRefusedAndLeaveTheElement)
{
    // Every store passes here, whether the string comes from a script, a settings file or a
    // data file.
    CDebugLineCapture capture;
    QScope scope;
    scope.DefineLocal("$s", 2);
    scope.SetStringVar(ScopeRef("$s", 1), "kept");
    // 4 * 1024 * 1024 = 4194304 bytes, the largest length the report names as allowed, so this
    // store must pass without a report.
    const std::string whole(4 * 1024 * 1024, 'w');
    scope.SetStringVar(ScopeRef("$s"), whole);
    EXPECT_TRUE(capture.Lines().empty());
    // Both stores here exceed the bound, by one byte and by 16 MiB. Each is reported and leaves
    // the element unchanged: "kept" and the 4 MiB string stay as they were.
    scope.SetStringVar(ScopeRef("$s", 1), whole + "x");
    scope.SetString(std::string(1 << 24, 'y'), "$s", 0);
    EXPECT_EQ(capture.Lines(), (Lines{"【エラー】 文字列が長すぎます(4194304 バイトまで).",
                                      "【エラー】 文字列が長すぎます(4194304 バイトまで)."}));
    EXPECT_EQ(scope.GetString(ScopeRef("$s")), whole);
    // Reading into a string that holds something replaces it.
    std::string out = "old";
    scope.GetString(ScopeRef("$s", 1), out);
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(scope.GetValue(ScopeRef("$s", 1)).text, "\"kept");
}

TEST(QScope, SetNumberArrayCopiesIntoTheElementsThatExist)
{
    struct Case { std::int64_t start; std::vector<QFixed> numbers; std::vector<QFixed> result; };
    // Copying starts at the element given by start, and values that fall before element 0 or past
    // element 3 are dropped. With start -2, the values 1 and 2 go nowhere, 3, 4 and 5 fill
    // elements 0 to 2, and element 3 stays 0. None of these cases is reported.
    const Case cases[] = {
        {-2, {1, 2, 3, 4, 5}, {3, 4, 5, 0}},
        {1, {1, 2, 3, 4, 5}, {0, 1, 2, 3}},
        {3, {7}, {0, 0, 0, 7}},
        {4, {7}, {0, 0, 0, 0}},
        {-9, {1, 2}, {0, 0, 0, 0}},
        {0, {}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CDebugLineCapture capture;
        QScope scope;
        scope.DefineWorld("#d", 4);
        scope.SetNumberArray(ScopeRef("#d", c.start), c.numbers);
        EXPECT_EQ(scope.WorldScope.VarData.at(MakeVariableKey("#d")).numbers, QElements<QFixed>(std::span(c.result)))
            << c.start;
        EXPECT_TRUE(capture.Lines().empty());
    }
}

TEST(QScope, LocalScopesStackAndOnlyTheInnermostIsSearched)
{
    CDebugLineCapture capture;
    QScope scope;
    scope.DefineLocal("#a", 1);
    scope.SetNumber(kFixedOne, "#a", 0);
    scope.PushLocal();
    // PushLocal hides the caller's #a, so the read fails and writes one report.
    EXPECT_EQ(scope.GetNumber(ScopeRef("#a")), 0);   // the caller's locals are not searched
    EXPECT_EQ(capture.Lines().size(), 1u);
    scope.PopLocal();
    EXPECT_EQ(scope.GetNumber(ScopeRef("#a")), kFixedOne);
    // A PopLocal on the last local scope leaves it in place, and ClearLocal then empties it.
    scope.PopLocal();   // the last local scope stays
    ASSERT_EQ(scope.LocalScope.size(), 1u);
    scope.ClearLocal();
    EXPECT_TRUE(scope.LocalScope.back().VarData.empty());
    scope.PushLocal();
    scope.PushLocal();
    scope.DefineLocal("#b", 1);
    // ResetLocals drops every pushed scope and empties the one that remains, #b included.
    scope.ResetLocals();
    ASSERT_EQ(scope.LocalScope.size(), 1u);
    EXPECT_TRUE(scope.LocalScope.back().VarData.empty());
}

} // namespace
