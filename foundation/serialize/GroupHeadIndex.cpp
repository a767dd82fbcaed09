/*
 * Finds, for a tag word and id, the earliest group whose unread words start with them. It combines
 * a sorted array of the heads present at load with a set of groups that were closed with words
 * left. Find picks the lower group number from the two sources. Take marks the chosen array entry
 * or removes the set pair, Add records a closed group, and Reopen clears every mark when the store
 * is rewound.
 */
#include "foundation/serialize/GroupHeadIndex.h"

#include <algorithm>

void GroupHeadIndex::Reset(std::vector<Head> heads)
{
    const auto before = [](const Head& a, const Head& b) {
        // Ordering by key, then by group, puts the groups of one head in store order, so the first
        // unmarked entry of a key is its earliest group.
        return a.key != b.key ? a.key < b.key : a.group < b.group;
    };
    // A dump's groups often come in order already (ids counting up).
    if (!std::is_sorted(heads.begin(), heads.end(), before))
        std::sort(heads.begin(), heads.end(), before);
    m_Unopened = std::move(heads);
    m_Closed.clear();
}

void GroupHeadIndex::Clear()
{
    m_Unopened = {};
    m_Closed.clear();
}

void GroupHeadIndex::Reopen()
{
    for (Head& head : m_Unopened)
        head.group &= ~kTaken;
    m_Closed.clear();
}

void GroupHeadIndex::Add(std::uint32_t tag, std::uint32_t id, std::size_t group) { m_Closed.emplace(Key(tag, id), group); }

GroupHeadIndex::Found GroupHeadIndex::Find(std::uint32_t tag, std::uint32_t id) const
{
    Found found;
    const std::uint64_t key = Key(tag, id);
    // Taken entries stay in place: only as many as groups of this head were opened are passed.
    auto entry = std::lower_bound(m_Unopened.begin(), m_Unopened.end(), key,
                                  [](const Head& head, std::uint64_t wanted) { return head.key < wanted; });
    // This skips the taken entries at the start of this key's run; e.g. with groups 3, 7 and 9 and
    // group 3 taken, the array gives 7.
    while (entry != m_Unopened.end() && entry->key == key && (entry->group & kTaken) != 0)
        ++entry;
    if (entry != m_Unopened.end() && entry->key == key) {
        found.group = entry->group;
        found.entry = static_cast<std::size_t>(entry - m_Unopened.begin());
    }
    // Pairs sort by key, then by group, so {key, 0} lands on this key's lowest closed group.
    const auto closed = m_Closed.lower_bound({key, 0});
    // The set wins only with a lower group than the array's; with no array match found.group is
    // kNone, the largest size_t, so any closed group wins.
    if (closed != m_Closed.end() && closed->first == key && closed->second < found.group)
        found = {closed->second, kNone};
    return found;
}

void GroupHeadIndex::Take(std::uint32_t tag, std::uint32_t id, const Found& found)
{
    if (found.entry != kNone)
        m_Unopened[found.entry].group |= kTaken;
    else
        m_Closed.erase({Key(tag, id), found.group});
}
