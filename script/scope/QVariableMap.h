#pragma once
// The variables of one scope by key, in ascending key order. A scope may hold millions of them (a
// game declares what it likes, a save file holds what it likes), so the entries lie in sorted pages
// of at most kPageEntries: an entry costs its own 24 bytes (a tree node per entry would add 40
// more), a look-up is two binary searches, and a new key moves at most a page's entries. Keys
// added in ascending order, as a file's are, fill their pages. A file's keys may come in any
// order, though, and a key that splits a page moves every later page: a load gathers them in a
// Batch and makes the pages once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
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

    // Variables in the order they come, made into a map at once: sorted in n log n, with no more
    // memory than the map takes (its blocks are freed as the pages fill).
    class Batch {
    public:
        Batch() = default;
        Batch(Batch&& other) noexcept
            : m_Blocks(std::move(other.m_Blocks)), m_Size(std::exchange(other.m_Size, 0)),
              m_Taken(std::exchange(other.m_Taken, 0))
        {
        }
        Batch& operator=(Batch&&) = delete;
        ~Batch();

        // A key that comes again replaces what it brought before.
        void push_back(std::uint32_t key, QVariable variable);
        std::size_t size() const { return m_Size; }

    private:
        friend class QVariableMap;
        struct Arrival {
            std::uint64_t order;   // the key above, the arrival below: equal keys keep their order
            QVariable variable;
            // What the sort does most: four pointers and a number change places.
            friend void swap(Arrival& a, Arrival& b) noexcept
            {
                std::swap(a.order, b.order);
                a.variable.numbers.swap(b.variable.numbers);
                a.variable.strings.swap(b.variable.strings);
            }
        };
        // Blocks of 2^kBlockShift arrivals, all full but the last: few and large, so that a
        // million variables make a few hundred blocks, and each is freed once it is taken.
        static constexpr unsigned kBlockShift = 12;
        static constexpr std::size_t kBlockArrivals = std::size_t{1} << kBlockShift;
        class Iterator;
        struct FreeBlock {
            void operator()(Arrival* block) const { ::operator delete(block); }
        };
        Arrival& At(std::size_t i) { return m_Blocks[i >> kBlockShift].get()[i & (kBlockArrivals - 1)]; }

        std::vector<std::unique_ptr<Arrival, FreeBlock>> m_Blocks;
        std::size_t m_Size = 0;
        std::size_t m_Taken = 0;   // the arrivals before it are gone (into a map)
    };

    QVariableMap() = default;
    // The batch's variables; of a key that came more than once, the last.
    explicit QVariableMap(Batch batch);

    bool empty() const { return m_Size == 0; }
    std::size_t size() const { return m_Size; }
    void clear();
    void swap(QVariableMap& other) noexcept;

    iterator begin() { return {this, 0, 0}; }
    iterator end() { return {this, m_Pages.size(), 0}; }
    const_iterator begin() const { return {this, 0, 0}; }
    const_iterator end() const { return {this, m_Pages.size(), 0}; }

    // The variable of key; null when there is none. Every script read and store by name comes
    // here, so it is inline.
    QVariable* Find(std::uint32_t key) { return const_cast<QVariable*>(std::as_const(*this).Find(key)); }
    const QVariable* Find(std::uint32_t key) const
    {
        const Place place = Locate(key);
        return place.found ? &m_Pages[place.page][place.index].second : nullptr;
    }
    bool contains(std::uint32_t key) const { return Find(key) != nullptr; }
    // The variable of key; std::out_of_range when there is none.
    QVariable& at(std::uint32_t key);
    const QVariable& at(std::uint32_t key) const;
    // The variable of key, made without elements when there was none; whether it was made.
    std::pair<QVariable*, bool> try_emplace(std::uint32_t key);
    void insert_or_assign(std::uint32_t key, QVariable variable);
    // Every variable of newer joins the map, in place of the map's of the same key: one pass over
    // both, whatever their keys.
    void Merge(QVariableMap newer);

private:
    struct Place {
        std::size_t page;
        std::size_t index;
        bool found;
    };
    // Where key is, or where it goes.
    Place Locate(std::uint32_t key) const
    {
        if (m_Pages.empty())
            return {0, 0, false};
        // Past the last key: where a file's keys, in ascending order, go one after the other.
        if (m_Pages.back().back().first < key)
            return {m_Pages.size() - 1, m_Pages.back().size(), false};
        std::size_t page = 0;
        if (m_Pages.size() > 1)
            page = static_cast<std::size_t>(
                std::partition_point(m_Pages.begin(), m_Pages.end(),
                                     [key](const std::vector<Entry>& p) { return p.back().first < key; }) -
                m_Pages.begin());
        const std::vector<Entry>& entries = m_Pages[page];
        const auto entry =
            std::partition_point(entries.begin(), entries.end(), [key](const Entry& e) { return e.first < key; });
        return {page, static_cast<std::size_t>(entry - entries.begin()), entry->first == key};
    }
    // A new entry of key at place (not found there); the entry.
    QVariable& InsertAt(Place place, std::uint32_t key);
    // Appends an entry whose key is above every key of the map; total: how many entries the map
    // will hold at most, for the first page's room.
    void Append(std::uint32_t key, QVariable&& variable, std::size_t total);

    // None empty; each of capacity kPageEntries but the first page while it is the only one
    // and has room (a power of two below).
    std::vector<std::vector<Entry>> m_Pages;
    std::size_t m_Size = 0;
};
