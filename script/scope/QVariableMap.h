#pragma once
// The variables of one scope by key, in ascending key order. A scope may hold millions of them (a
// game declares what it likes, a save file holds what it likes), so the entries lie in sorted pages
// of at most kPageEntries: an entry costs its own 24 bytes (a tree node per entry would add 40
// more), and a new key moves at most a page's entries. The pages lie in chapters of at most
// kChapterPages, each page and chapter keeping its last key beside it, so a look-up is three
// binary searches of which only the last reads a page, and a page split moves at most a chapter's
// page records (and, once per many splits, the chapters' records). Keys declared in ascending or
// descending order fill their pages. A file's keys may come in any order, and a load gathers them
// in a Batch and makes the pages once.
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
    // Splits leave pages and chapters at least half full (but the first and the last), so keys of
    // 32 bits make at most about 2^32 / 128 / 128 chapters, and five million keys a few hundred.
    static constexpr std::size_t kChapterPages = 256;

    struct Entry {
        std::uint32_t first = 0;   // the key
        QVariable second;
    };

    template <typename Map, typename Value>
    class Iterator {
    public:
        Iterator(Map* map, std::size_t chapter, std::size_t page, std::size_t index)
            : m_Map(map), m_Chapter(chapter), m_Page(page), m_Index(index)
        {
        }
        Value& operator*() const { return m_Map->m_Chapters[m_Chapter].pages[m_Page].entries[m_Index]; }
        Value* operator->() const { return &**this; }
        Iterator& operator++()
        {
            const auto& pages = m_Map->m_Chapters[m_Chapter].pages;
            if (++m_Index < pages[m_Page].entries.size())
                return *this;
            m_Index = 0;
            if (++m_Page < pages.size())
                return *this;
            m_Page = 0;
            ++m_Chapter;
            return *this;
        }
        bool operator==(const Iterator& other) const
        {
            return m_Chapter == other.m_Chapter && m_Page == other.m_Page && m_Index == other.m_Index;
        }

    private:
        Map* m_Map;
        std::size_t m_Chapter;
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

    iterator begin() { return {this, 0, 0, 0}; }
    iterator end() { return {this, m_Chapters.size(), 0, 0}; }
    const_iterator begin() const { return {this, 0, 0, 0}; }
    const_iterator end() const { return {this, m_Chapters.size(), 0, 0}; }

    // The variable of key; null when there is none. Every script read and store by name comes
    // here, so it is inline.
    QVariable* Find(std::uint32_t key) { return const_cast<QVariable*>(std::as_const(*this).Find(key)); }
    const QVariable* Find(std::uint32_t key) const
    {
        const Place place = Locate(key);
        return place.found ? &EntryAt(place).second : nullptr;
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
    struct Page {
        std::uint32_t last = 0;   // the key of the last entry
        std::vector<Entry> entries;
    };
    struct Chapter {
        std::uint32_t last = 0;   // the key of the last page's last entry
        std::vector<Page> pages;
    };
    struct Place {
        std::size_t chapter;
        std::size_t page;
        std::size_t index;
        bool found;
    };
    // Where key is, or where it goes.
    Place Locate(std::uint32_t key) const
    {
        if (m_Chapters.empty())
            return {0, 0, 0, false};
        // Past the last key: where a file's keys, in ascending order, go one after the other.
        if (m_Chapters.back().last < key) {
            const std::vector<Page>& pages = m_Chapters.back().pages;
            return {m_Chapters.size() - 1, pages.size() - 1, pages.back().entries.size(), false};
        }
        const std::size_t chapter = FirstNotBelow(m_Chapters, key);
        const std::vector<Page>& pages = m_Chapters[chapter].pages;
        const std::size_t page = FirstNotBelow(pages, key);
        const std::vector<Entry>& entries = pages[page].entries;
        const std::size_t index = FirstNotBelow(entries, key);
        return {chapter, page, index, entries[index].first == key};
    }
    static std::uint32_t SearchKey(const Entry& entry) { return entry.first; }
    static std::uint32_t SearchKey(const Page& page) { return page.last; }
    static std::uint32_t SearchKey(const Chapter& chapter) { return chapter.last; }
    // The first of items (entries, pages or chapters; not empty) whose key, or last key, is not
    // below key; key is not above the last item's.
    template <typename Item>
    static std::size_t FirstNotBelow(const std::vector<Item>& items, std::uint32_t key)
    {
        if (items.size() == 1)
            return 0;
        return static_cast<std::size_t>(
            std::partition_point(items.begin(), items.end(), [key](const Item& item) { return SearchKey(item) < key; }) -
            items.begin());
    }
    const Entry& EntryAt(Place place) const { return m_Chapters[place.chapter].pages[place.page].entries[place.index]; }
    Entry& EntryAt(Place place) { return m_Chapters[place.chapter].pages[place.page].entries[place.index]; }
    // A new entry of key at place (not found there); the entry.
    QVariable& InsertAt(Place place, std::uint32_t key);
    // page joins chapter c at index p, before the page there.
    void InsertPage(std::size_t c, std::size_t p, Page page);
    // Appends an entry whose key is above every key of the map; total: how many entries the map
    // will hold at most, for the first page's room.
    void Append(std::uint32_t key, QVariable&& variable, std::size_t total);

    // No chapter and no page is empty. Each page has the capacity kPageEntries but the first while
    // it is the only one and has room (a power of two below).
    std::vector<Chapter> m_Chapters;
    std::size_t m_Size = 0;
};
