#include "script/scope/QVariableMap.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace {

std::vector<QVariableMap::Entry> NewPage()
{
    std::vector<QVariableMap::Entry> page;
    page.reserve(QVariableMap::kPageEntries);
    return page;
}

} // namespace

void QVariableMap::clear()
{
    m_Pages.clear();
    m_Pages.shrink_to_fit();
    m_Size = 0;
}

void QVariableMap::swap(QVariableMap& other) noexcept
{
    m_Pages.swap(other.m_Pages);
    std::swap(m_Size, other.m_Size);
}

QVariableMap::Place QVariableMap::Locate(std::uint32_t key) const
{
    if (m_Pages.empty())
        return {0, 0, false};
    // Past the last key: where a file's keys, in ascending order, go one after the other.
    if (m_Pages.back().back().first < key)
        return {m_Pages.size() - 1, m_Pages.back().size(), false};
    const auto page = std::partition_point(m_Pages.begin(), m_Pages.end(),
                                           [key](const std::vector<Entry>& p) { return p.back().first < key; });
    if (page == m_Pages.end())
        return {m_Pages.size() - 1, m_Pages.back().size(), false};
    const auto entry = std::partition_point(page->begin(), page->end(), [key](const Entry& e) { return e.first < key; });
    return {static_cast<std::size_t>(page - m_Pages.begin()), static_cast<std::size_t>(entry - page->begin()),
            entry->first == key};
}

QVariable& QVariableMap::InsertAt(Place place, std::uint32_t key)
{
    ++m_Size;
    if (m_Pages.empty()) {
        m_Pages.push_back(NewPage());
        return m_Pages.back().emplace_back(Entry{key, {}}).second;
    }
    std::size_t p = place.page;
    std::size_t i = place.index;
    if (m_Pages[p].size() == kPageEntries) {
        // A full page: a key past its end starts the next page (keys in ascending order fill
        // theirs); any other splits it in halves.
        std::vector<Entry> next = NewPage();
        if (i < kPageEntries) {
            std::vector<Entry>& page = m_Pages[p];
            const std::size_t half = kPageEntries / 2;
            next.insert(next.end(), std::make_move_iterator(page.begin() + half), std::make_move_iterator(page.end()));
            page.erase(page.begin() + half, page.end());
            if (i > half) {
                i -= half;
                ++p;
            }
        } else {
            i = 0;
            ++p;
        }
        m_Pages.insert(m_Pages.begin() + static_cast<std::ptrdiff_t>(place.page + 1), std::move(next));
    }
    std::vector<Entry>& page = m_Pages[p];
    return page.insert(page.begin() + static_cast<std::ptrdiff_t>(i), Entry{key, {}})->second;
}

QVariable* QVariableMap::Find(std::uint32_t key)
{
    const Place place = Locate(key);
    return place.found ? &m_Pages[place.page][place.index].second : nullptr;
}

const QVariable* QVariableMap::Find(std::uint32_t key) const
{
    const Place place = Locate(key);
    return place.found ? &m_Pages[place.page][place.index].second : nullptr;
}

QVariable& QVariableMap::at(std::uint32_t key)
{
    if (QVariable* variable = Find(key))
        return *variable;
    throw std::out_of_range("QVariableMap::at");
}

const QVariable& QVariableMap::at(std::uint32_t key) const
{
    if (const QVariable* variable = Find(key))
        return *variable;
    throw std::out_of_range("QVariableMap::at");
}

std::pair<QVariable*, bool> QVariableMap::try_emplace(std::uint32_t key)
{
    const Place place = Locate(key);
    if (place.found)
        return {&m_Pages[place.page][place.index].second, false};
    return {&InsertAt(place, key), true};
}

void QVariableMap::insert_or_assign(std::uint32_t key, QVariable variable)
{
    *try_emplace(key).first = std::move(variable);
}
