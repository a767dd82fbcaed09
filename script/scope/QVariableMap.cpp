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

QVariable& QVariableMap::InsertAt(Place place, std::uint32_t key)
{
    ++m_Size;
    // The first page grows as its entries come (to kPageEntries at most, by doubling): most
    // scopes, a sub-routine's local one above all, hold a few variables.
    if (m_Pages.empty())
        m_Pages.emplace_back();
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
