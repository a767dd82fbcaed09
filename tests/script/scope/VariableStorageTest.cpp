// How a scope keeps its variables: the paged map of keys, a variable's element block, and the
// 16-byte string element.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "script/scope/QVariableMap.h"

namespace {

std::vector<std::uint32_t> KeysInOrder(const QVariableMap& map)
{
    std::vector<std::uint32_t> keys;
    for (const auto& [key, variable] : map)
        keys.push_back(key);
    return keys;
}

// Keys made in any order are found, kept once and walked in ascending order, across as many page
// splits as the order makes (ascending fills pages; descending and shuffled split them at the
// front and in the middle).
TEST(QVariableMap, KeysInAnyOrderAreFoundOnceAndWalkedInOrder)
{
    const std::size_t count = 5 * QVariableMap::kPageEntries + 3;
    std::vector<std::uint32_t> ascending(count);
    for (std::size_t i = 0; i < count; ++i)
        ascending[i] = static_cast<std::uint32_t>(7 * i + 1);
    std::vector<std::uint32_t> descending(ascending.rbegin(), ascending.rend());
    std::vector<std::uint32_t> shuffled = ascending;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
    // Every page split at each place: a key before, at and after the page's middle.
    std::vector<std::uint32_t> middles;
    for (std::size_t i = 0; i < count; i += 2)
        middles.push_back(ascending[i]);
    for (std::size_t i = 1; i < count; i += 2)
        middles.push_back(ascending[i]);

    struct Case { const char* order; const std::vector<std::uint32_t>& keys; };
    for (const Case& c : {Case{"ascending", ascending}, Case{"descending", descending},
                          Case{"shuffled", shuffled}, Case{"evens then odds", middles}}) {
        SCOPED_TRACE(c.order);
        QVariableMap map;
        for (std::uint32_t key : c.keys) {
            const auto [variable, made] = map.try_emplace(key);
            ASSERT_TRUE(made);
            variable->numbers = QElements<QFixed>{static_cast<QFixed>(key)};
        }
        EXPECT_EQ(map.size(), count);
        EXPECT_EQ(KeysInOrder(map), ascending);
        for (std::uint32_t key : ascending) {
            ASSERT_NE(map.Find(key), nullptr) << key;
            EXPECT_EQ(map.at(key).numbers, QElements<QFixed>{static_cast<QFixed>(key)}) << key;
            EXPECT_FALSE(map.try_emplace(key).second);
            EXPECT_FALSE(map.contains(key + 1));
        }
        EXPECT_FALSE(map.contains(0));
        EXPECT_FALSE(map.contains(UINT32_MAX));
        EXPECT_THROW(map.at(2), std::out_of_range);
        EXPECT_EQ(map.size(), count);
    }
}

// Keys declared one at a time in the orders declarations come in, over several chapters of pages:
// ascending and descending fill pages and chapters from either end, shuffled keys split them
// anywhere, and Game.qls's lines (each declared from its last name) make descending runs in an
// ascending file. Every order makes the same map, each variable still under its key, and keys
// added later go in their place.
TEST(QVariableMap, DeclarationsOverManyChaptersInAnyOrderMakeTheSameMap)
{
    const std::size_t count = 2 * QVariableMap::kChapterPages * QVariableMap::kPageEntries + 11;
    std::vector<std::uint32_t> ascending(count);
    for (std::size_t i = 0; i < count; ++i)
        ascending[i] = static_cast<std::uint32_t>(2 * i + 1);   // no even key is declared
    std::vector<std::uint32_t> descending(ascending.rbegin(), ascending.rend());
    std::vector<std::uint32_t> shuffled = ascending;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    std::vector<std::uint32_t> lines;
    for (std::size_t start = 0; start < count; start += 1000) {
        const std::size_t end = std::min(start + 1000, count);
        lines.insert(lines.end(), ascending.rend() - static_cast<std::ptrdiff_t>(end),
                     ascending.rend() - static_cast<std::ptrdiff_t>(start));
    }
    // Even keys: among the declared ones, and below and above all of them.
    const std::vector<std::uint32_t> later = {0, 2, 2 * 65536, static_cast<std::uint32_t>(2 * count), UINT32_MAX - 1};
    // A variable is marked with its key on one key in seven: enough to see one leave its key.
    const auto marked = [](std::uint32_t key) { return key % 7 == 0; };

    struct Case { const char* order; const std::vector<std::uint32_t>& keys; };
    for (const Case& c : {Case{"ascending", ascending}, Case{"descending", descending}, Case{"shuffled", shuffled},
                          Case{"lines declared from their last name", lines}}) {
        SCOPED_TRACE(c.order);
        ASSERT_EQ(c.keys.size(), count);
        QVariableMap map;
        std::size_t madeAgain = 0;
        for (std::uint32_t key : c.keys) {
            const auto [variable, made] = map.try_emplace(key);
            madeAgain += made ? 0 : 1;
            if (marked(key))
                variable->numbers = QElements<QFixed>{static_cast<QFixed>(key)};
        }
        EXPECT_EQ(madeAgain, 0u);
        EXPECT_EQ(map.size(), count);
        EXPECT_EQ(KeysInOrder(map), ascending);
        // Found, under its own key (a marked one not made again); and no key between them.
        std::vector<std::uint32_t> lost;
        for (std::uint32_t key : shuffled) {
            QVariable* variable = map.Find(key);
            if (!variable || map.Find(key + 1) || variable->numbers.empty() != !marked(key))
                lost.push_back(key);
            else if (marked(key) && (variable->numbers[0] != key || map.try_emplace(key) != std::pair(variable, false)))
                lost.push_back(key);
        }
        EXPECT_TRUE(lost.empty()) << lost.size() << " keys, the first " << lost.front();
        EXPECT_EQ(map.Find(0), nullptr);
        EXPECT_EQ(map.Find(UINT32_MAX), nullptr);
        EXPECT_EQ(map.size(), count);

        for (std::uint32_t key : later)
            EXPECT_TRUE(map.try_emplace(key).second) << key;
        std::vector<std::uint32_t> more = ascending;
        more.insert(more.end(), later.begin(), later.end());
        std::sort(more.begin(), more.end());
        EXPECT_EQ(KeysInOrder(map), more);
        for (std::uint32_t key : later)
            EXPECT_TRUE(map.contains(key)) << key;
    }
}

// The number a test's variable holds: which key it is and which of the key's arrivals.
QFixed Mark(std::uint32_t key, int arrival) { return QFixed{key} * 10 + arrival; }

// A batch makes the same map whatever order its keys come in, every key once, and of a key that
// comes more than once (next to itself or far from it, on the same block or another) the last.
TEST(QVariableMap, ABatchInAnyOrderMakesOneMapKeepingTheLastOfAKey)
{
    // More than a batch's block and a map's page, so that both are crossed.
    const std::size_t count = 4096 + 3 * QVariableMap::kPageEntries + 5;
    std::vector<std::uint32_t> ascending(count);
    for (std::size_t i = 0; i < count; ++i)
        ascending[i] = static_cast<std::uint32_t>(3 * i + 2);
    std::vector<std::uint32_t> descending(ascending.rbegin(), ascending.rend());
    std::vector<std::uint32_t> shuffled = ascending;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(11));
    // Ascending, each key twice in a row: in order as it is, so the sort is skipped.
    std::vector<std::uint32_t> doubled;
    for (std::uint32_t key : ascending)
        doubled.insert(doubled.end(), {key, key});
    // Shuffled, then every third key again in another order, and the first and last once more.
    std::vector<std::uint32_t> repeated = shuffled;
    for (std::size_t i = 0; i < count; i += 3)
        repeated.push_back(ascending[(i * 7) % count]);
    repeated.insert(repeated.end(), {ascending.front(), ascending.back()});

    struct Case { const char* order; const std::vector<std::uint32_t>& keys; };
    for (const Case& c : {Case{"ascending", ascending}, Case{"descending", descending}, Case{"shuffled", shuffled},
                          Case{"each twice in a row", doubled}, Case{"some again later", repeated}}) {
        SCOPED_TRACE(c.order);
        std::map<std::uint32_t, QFixed> last;
        QVariableMap::Batch batch;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            const QFixed mark = Mark(c.keys[i], static_cast<int>(i % 10));
            batch.push_back(c.keys[i], QVariable{QElements<QFixed>{mark}, {}});
            last[c.keys[i]] = mark;
        }
        QVariableMap map(std::move(batch));
        EXPECT_EQ(map.size(), count);
        EXPECT_EQ(KeysInOrder(map), ascending);
        for (const auto& [key, mark] : last)
            ASSERT_EQ(map.at(key).numbers, QElements<QFixed>{mark}) << key;
        // What was made is a map like any other: keys added later go in their place.
        for (std::uint32_t key : {std::uint32_t{0}, std::uint32_t{1}, std::uint32_t{3 * 700}, UINT32_MAX})
            EXPECT_TRUE(map.try_emplace(key).second);
        std::vector<std::uint32_t> more = ascending;
        more.insert(more.end(), {0, 1, 3 * 700, UINT32_MAX});
        std::sort(more.begin(), more.end());
        EXPECT_EQ(KeysInOrder(map), more);
    }
    // An empty batch, and one of a single key given three times.
    EXPECT_TRUE(QVariableMap(QVariableMap::Batch()).empty());
    QVariableMap::Batch batch;
    for (int arrival = 0; arrival < 3; ++arrival)
        batch.push_back(9, QVariable{QElements<QFixed>{Mark(9, arrival)}, {}});
    QVariableMap one(std::move(batch));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.at(9).numbers, QElements<QFixed>{Mark(9, 2)});
}

// A merge keeps every key of both maps, the newer's variable where both hold a key, whatever the
// keys' ranges: interleaved, apart, the same, or one map empty.
TEST(QVariableMap, AMergeKeepsBothAndTheNewerOfAKey)
{
    const auto make = [](std::uint32_t first, std::uint32_t step, std::size_t count, int arrival) {
        QVariableMap map;
        for (std::size_t i = 0; i < count; ++i) {
            const auto key = static_cast<std::uint32_t>(first + step * i);
            *map.try_emplace(key).first = QVariable{QElements<QFixed>{Mark(key, arrival)}, {}};
        }
        return map;
    };
    const std::size_t many = 2 * QVariableMap::kPageEntries + 9;
    struct Case {
        const char* shape;
        QVariableMap older;
        QVariableMap newer;
    };
    Case cases[] = {
        {"interleaved, every third key in both", make(1, 2, many, 0), make(1, 3, many, 1)},
        {"the newer below", make(5000, 1, many, 0), make(1, 1, many, 1)},
        {"the newer above", make(1, 1, many, 0), make(5000, 1, many, 1)},
        {"the same keys", make(1, 1, many, 0), make(1, 1, many, 1)},
        {"the older empty", QVariableMap(), make(1, 1, many, 1)},
        {"the newer empty", make(1, 1, many, 0), QVariableMap()},
        {"a few into many", make(1, 1, many, 0), make(7, 100, 4, 1)},
        {"over several chapters", make(1, 2, QVariableMap::kChapterPages * QVariableMap::kPageEntries + 9, 0),
         make(1, 3, QVariableMap::kChapterPages * QVariableMap::kPageEntries + 9, 1)},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.shape);
        std::map<std::uint32_t, QFixed> expected;
        for (const auto& [key, variable] : c.newer)
            expected[key] = variable.numbers[0];
        for (const auto& [key, variable] : c.older)
            expected.emplace(key, variable.numbers[0]);
        c.older.Merge(std::move(c.newer));
        std::map<std::uint32_t, QFixed> merged;
        for (const auto& [key, variable] : c.older)
            merged.emplace(key, variable.numbers[0]);
        EXPECT_EQ(merged, expected);
        EXPECT_EQ(c.older.size(), expected.size());
        // Walked in order: the map's own walk gives what a std::map gives.
        std::vector<std::uint32_t> keys;
        for (const auto& [key, mark] : expected)
            keys.push_back(key);
        EXPECT_EQ(KeysInOrder(c.older), keys);
        if (!keys.empty()) {
            EXPECT_NE(c.older.Find(keys.back()), nullptr);
            EXPECT_TRUE(c.older.try_emplace(keys.back() + 1).second);
        }
    }
}

TEST(QVariableMap, InsertOrAssignReplacesAndClearEmpties)
{
    QVariableMap map;
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.begin(), map.end());
    map.insert_or_assign(5, QVariable{QElements<QFixed>{1}, {}});
    map.insert_or_assign(5, QVariable{{}, QElements<QVarText>{QVarText("new")}});
    ASSERT_EQ(map.size(), 1u);
    EXPECT_TRUE(map.at(5).numbers.empty());
    EXPECT_EQ(map.at(5).strings[0], "new");
    QVariableMap other;
    other.swap(map);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(other.size(), 1u);
    other.clear();
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(other.begin(), other.end());
    EXPECT_TRUE(other.try_emplace(9).second);
}

// A string element keeps up to 15 bytes inside itself and more in a block: both sides of that edge
// copy, move, and take a text that is their own.
TEST(QVarText, TextsOnBothSidesOfTheInlineEdge)
{
    for (const std::size_t length : {std::size_t{0}, std::size_t{1}, QVarText::kInlineBytes,
                                     QVarText::kInlineBytes + 1, std::size_t{1000}}) {
        SCOPED_TRACE(length);
        std::string text(length, 'a');
        std::iota(text.begin(), text.end(), '\x81');
        QVarText element(text);
        EXPECT_EQ(element.view(), text);
        EXPECT_EQ(element.size(), length);
        QVarText copy = element;
        EXPECT_EQ(copy.view(), text);
        copy.assign(copy.view().substr(length / 2));
        EXPECT_EQ(copy.view(), text.substr(length / 2));
        EXPECT_EQ(element.view(), text);
        QVarText moved = std::move(element);
        EXPECT_EQ(moved.view(), text);
        EXPECT_TRUE(element.empty());   // what a move leaves
        for (const std::size_t other : {std::size_t{3}, std::size_t{40}}) {
            QVarText target(std::string(other, 'z'));
            target = moved;
            EXPECT_EQ(target.view(), text);
            target = QVarText(std::string(other, 'y'));
            EXPECT_EQ(target.view(), std::string(other, 'y'));
        }
        moved.assign("");
        EXPECT_TRUE(moved.empty());
    }
}

TEST(QElements, CopiesAreDeepAndEmptyHoldsNoBlock)
{
    QElements<QVarText> strings(3);
    EXPECT_EQ(strings.size(), 3u);
    strings[2].assign(std::string(40, 'x'));
    QElements<QVarText> copy = strings;
    copy[2].assign("y");
    EXPECT_EQ(strings[2].view(), std::string(40, 'x'));
    EXPECT_EQ(copy[2], "y");
    EXPECT_TRUE(copy[0].empty());
    EXPECT_FALSE(copy == strings);
    QElements<QFixed> none(0);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.begin(), none.end());
    EXPECT_EQ(sizeof(QVariable), 2 * sizeof(void*));
}

} // namespace
