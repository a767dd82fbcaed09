#pragma once
// The group keys that pictures (or draw handles) carry, and the lowest key from 0 up that none
// carries: a content that takes a fresh key for each of thousands of strings asks for one
// thousands of times, so the answer must not cost a walk over every member. Members leave a
// group all together, so a key is carried or not.
#include <unordered_set>

class CUsedGroupKeys {
public:
    void Add(int key) { m_Keys.insert(key); }
    // The last member of the key is gone.
    void Remove(int key)
    {
        if (m_Keys.erase(key) > 0 && key >= 0 && key < m_FreeFloor)
            m_FreeFloor = key;
    }
    void Clear()
    {
        std::unordered_set<int>().swap(m_Keys);
        m_FreeFloor = 0;
    }
    // The lowest key from 0 up that no member carries.
    int FreeKey() const
    {
        while (m_Keys.contains(m_FreeFloor))
            ++m_FreeFloor;
        return m_FreeFloor;
    }

private:
    std::unordered_set<int> m_Keys;
    // Every key from 0 below it is carried: the search for a free key starts there.
    mutable int m_FreeFloor = 0;
};
