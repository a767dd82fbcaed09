// How a scope keeps its variables: the paged map of keys, a variable's element block, and the
// 16-byte string element.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
