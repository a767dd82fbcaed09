// The sequence with a gap that holds a cell control's draw handles: insertions anywhere, in runs
// and jumping back and forth, keep the order a plain vector would have, and every key finds its
// element's index.
#include "layers/cells/GapVector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// An element that owns something, as a draw handle owns its animation.
struct QKeyed {
    int key = -1;
    std::unique_ptr<int> owned;
};
struct QKeyOf {
    int operator()(const QKeyed& element) const { return element.key; }
};
using QKeyedList = CGapVector<QKeyed, QKeyOf>;

class GapVector : public ::testing::Test {
protected:
    void Insert(std::size_t index, std::vector<int> keys)
    {
        std::vector<QKeyed> made;
        for (int key : keys)
            made.push_back({key, std::make_unique<int>(key * 10)});
        m_List.Insert(index, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
        m_Model.insert(m_Model.begin() + static_cast<std::ptrdiff_t>(index), keys.begin(), keys.end());
        Check();
    }
    // Order by index and by iteration, owned values, and each key's index.
    void Check()
    {
        ASSERT_EQ(m_List.size(), m_Model.size());
        std::vector<int> iterated;
        for (const QKeyed& element : m_List) {
            iterated.push_back(element.key);
            ASSERT_TRUE(element.owned);
            EXPECT_EQ(*element.owned, element.key * 10);
        }
        EXPECT_EQ(iterated, m_Model);
        for (std::size_t i = 0; i < m_Model.size(); ++i) {
            EXPECT_EQ(m_List[i].key, m_Model[i]);
            EXPECT_EQ(m_List.IndexOf(m_Model[i]), static_cast<int>(i));
        }
    }

    QKeyedList m_List;
    std::vector<int> m_Model;
};

TEST_F(GapVector, InsertionsAnywhereKeepThePlainOrderAndTheKeys)
{
    int key = 0;
    const auto keys = [&](int count) {
        std::vector<int> made;
        for (int i = 0; i < count; ++i)
            made.push_back(key++);
        return made;
    };
    Insert(0, keys(3));
    // One place after the other, as letters before their text's handle; then back to the front,
    // to the end, into the middle, and a run longer than the whole.
    for (int i = 0; i < 40; ++i)
        Insert(1 + static_cast<std::size_t>(i), keys(1));
    Insert(0, keys(2));
    Insert(m_List.size(), keys(5));
    Insert(m_List.size() / 2, keys(3));
    Insert(7, keys(100));
    Insert(3, keys(1));
    m_List.PushBack({key, std::make_unique<int>(key * 10)});
    m_Model.push_back(key++);
    Check();
    EXPECT_EQ(m_List.IndexOf(key), -1);
    EXPECT_EQ(m_List.IndexOf(-1), -1);
    EXPECT_EQ(m_List.IndexOf(1 << 30), -1);
}

TEST_F(GapVector, ErasingKeepsTheOthersInOrderAndFreesTheirKeys)
{
    Insert(0, {1, 2, 3, 4, 5, 6});
    Insert(2, {7, 8});  // the gap stands after 8
    m_List.EraseIf([](const QKeyed& e) { return e.key % 2 == 0; });
    std::erase_if(m_Model, [](int k) { return k % 2 == 0; });
    Check();
    EXPECT_EQ(m_List.IndexOf(8), -1);
    Insert(1, {8, 10});
    m_List.Clear();
    m_Model.clear();
    Check();
    EXPECT_TRUE(m_List.empty());
    EXPECT_TRUE(m_List.begin() == m_List.end());
    EXPECT_EQ(m_List.IndexOf(1), -1);
    Insert(0, {2});
}

} // namespace
