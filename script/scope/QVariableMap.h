#pragma once
// The variables of one scope by key, in ascending key order. A scope may hold millions of them (a
// game declares what it likes, a save file holds what it likes), so the entries lie in sorted pages
// of at most kPageEntries: an entry costs its own 24 bytes (a tree node per entry would add 40
// more), a look-up is two binary searches, and a new key moves at most a page's entries. Keys
// added in ascending order, as a file's are, fill their pages.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "script/scope/QVariable.h"

class QVariableMap {
public:
    static constexpr std::size_t kPageEntries = 256;

    struct Entry {
        std::uint32_t first = 0;   // the key
        QVariable second;
    };

    template <typename Map, typename Value>
    class Iterator {
    public:
        Iterator(Map* map, std::size_t page, std::size_t index) : m_Map(map), m_Page(page), m_Index(index) {}
        Value& operator*() const { return m_Map->m_Pages[m_Page][m_Index]; }
        Value* operator->() const { return &**this; }
        Iterator& operator++()
        {
            if (++m_Index == m_Map->m_Pages[m_Page].size()) {
                ++m_Page;
                m_Index = 0;
            }
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_Page == other.m_Page && m_Index == other.m_Index; }

    private:
        Map* m_Map;
        std::size_t m_Page;
        std::size_t m_Index;
    };
    using iterator = Iterator<QVariableMap, Entry>;
    using const_iterator = Iterator<const QVariableMap, const Entry>;

    bool empty() const { return m_Size == 0; }
    std::size_t size() const { return m_Size; }
    void clear();
    void swap(QVariableMap& other) noexcept;

    iterator begin() { return {this, 0, 0}; }
    iterator end() { return {this, m_Pages.size(), 0}; }
    const_iterator begin() const { return {this, 0, 0}; }
    const_iterator end() const { return {this, m_Pages.size(), 0}; }

    // The variable of key; null when there is none.
    QVariable* Find(std::uint32_t key);
    const QVariable* Find(std::uint32_t key) const;
    bool contains(std::uint32_t key) const { return Find(key) != nullptr; }
    // The variable of key; std::out_of_range when there is none.
    QVariable& at(std::uint32_t key);
    const QVariable& at(std::uint32_t key) const;
    // The variable of key, made without elements when there was none; whether it was made.
    std::pair<QVariable*, bool> try_emplace(std::uint32_t key);
    void insert_or_assign(std::uint32_t key, QVariable variable);

private:
    struct Place {
        std::size_t page;
        std::size_t index;
        bool found;
    };
    // Where key is, or where it goes.
    Place Locate(std::uint32_t key) const;
    // A new entry of key at place (not found there); the entry.
    QVariable& InsertAt(Place place, std::uint32_t key);

    std::vector<std::vector<Entry>> m_Pages;   // none empty, each of capacity kPageEntries
    std::size_t m_Size = 0;
};
