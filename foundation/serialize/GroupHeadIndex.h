#pragma once
// Where the serializer's Start finds a group: the first one, in store order, whose unread words
// begin with a tag word and an id. A dump may hold millions of groups, and its readers start
// groups by ids that the dump itself counts, so the look-up must not walk the store.
//
// The heads a store was loaded with sit in one sorted array (a group's head changes only while
// it is open, so an opened group's entry is only marked taken); a group closed with words left
// is found by what its words begin with then, from a small set.
#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

class GroupHeadIndex {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    struct Head {
        std::uint64_t key = 0;   // the tag word above the id
        std::size_t group = 0;   // kTaken set once opened
    };
    // What Find found: the group, and the array entry that named it (kNone: the set did).
    struct Found {
        std::size_t group = kNone;
        std::size_t entry = kNone;
    };

    static std::uint64_t Key(std::uint32_t tag, std::uint32_t id) { return std::uint64_t{tag} << 32 | id; }

    // The heads of groups no load has opened yet, in any order; the set is emptied.
    void Reset(std::vector<Head> heads);
    void Clear();
    // How many groups the array names, opened or not.
    std::size_t Size() const { return m_Unopened.size(); }
    // Every group of the array unopened again, the set emptied: the store rewound, when the
    // array names all of its groups.
    void Reopen();
    // A group closed whose first two unread words are tag and id.
    void Add(std::uint32_t tag, std::uint32_t id, std::size_t group);
    // The first group headed by tag and id; group kNone when there is none.
    Found Find(std::uint32_t tag, std::uint32_t id) const;
    // The group Find gave is opened: it is found no more until Add names it again.
    void Take(std::uint32_t tag, std::uint32_t id, const Found& found);

private:
    static constexpr std::size_t kTaken = std::size_t{1} << (8 * sizeof(std::size_t) - 1);

    std::vector<Head> m_Unopened;   // sorted by key, then group
    std::set<std::pair<std::uint64_t, std::size_t>> m_Closed;
};
