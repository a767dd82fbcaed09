#include "foundation/serialize/GroupHeadIndex.h"

#include <algorithm>
#include <utility>

namespace {

bool HeadKeyBefore(const GroupHeadIndex::Head& a, const GroupHeadIndex::Head& b)
{
    return a.tag != b.tag ? a.tag < b.tag : a.id < b.id;
}

}  // namespace

void GroupHeadIndex::Reset(std::vector<Head> heads)
{
    std::sort(heads.begin(), heads.end(), [](const Head& a, const Head& b) {
        return HeadKeyBefore(a, b) || (!HeadKeyBefore(b, a) && a.group < b.group);
    });
    m_Unopened = std::move(heads);
    m_Closed.clear();
}

void GroupHeadIndex::Clear()
{
    m_Unopened = {};
    m_Closed.clear();
}

void GroupHeadIndex::Add(std::uint32_t tag, std::uint32_t id, std::size_t group) { m_Closed.emplace(tag, id, group); }

GroupHeadIndex::Found GroupHeadIndex::Find(std::uint32_t tag, std::uint32_t id) const
{
    Found found;
    // Taken entries stay in place: only as many as groups of this head were opened are passed.
    const Head key{tag, id, 0};
    auto [entry, last] = std::equal_range(m_Unopened.begin(), m_Unopened.end(), key, HeadKeyBefore);
    while (entry != last && entry->group == kNone)
        ++entry;
    if (entry != last) {
        found.group = entry->group;
        found.entry = static_cast<std::size_t>(entry - m_Unopened.begin());
    }
    const auto closed = m_Closed.lower_bound({tag, id, 0});
    if (closed != m_Closed.end() && std::get<0>(*closed) == tag && std::get<1>(*closed) == id &&
        std::get<2>(*closed) < found.group)
        found = {std::get<2>(*closed), kNone};
    return found;
}

void GroupHeadIndex::Take(std::uint32_t tag, std::uint32_t id, const Found& found)
{
    if (found.entry != kNone)
        m_Unopened[found.entry].group = kNone;
    else
        m_Closed.erase({tag, id, found.group});
}
