#include "script/scope/QVariableMap.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <stdexcept>

namespace {

std::vector<QVariableMap::Entry> NewPage(std::size_t room = QVariableMap::kPageEntries)
{
    std::vector<QVariableMap::Entry> page;
    page.reserve(room);
    return page;
}

// Frees a page whose entries have been moved away.
void FreePage(std::vector<QVariableMap::Entry>& page)
{
    std::vector<QVariableMap::Entry>().swap(page);
}

} // namespace

// The arrivals by their index, for the sort.
class QVariableMap::Batch::Iterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Arrival;
    using difference_type = std::ptrdiff_t;
    using pointer = Arrival*;
    using reference = Arrival&;

    Iterator() = default;
    Iterator(Batch* batch, std::size_t i) : m_Batch(batch), m_Index(static_cast<difference_type>(i)) {}
    reference operator*() const { return m_Batch->At(static_cast<std::size_t>(m_Index)); }
    pointer operator->() const { return &**this; }
    reference operator[](difference_type n) const { return *(*this + n); }
    Iterator& operator++() { return *this += 1; }
    Iterator operator++(int) { Iterator was = *this; ++*this; return was; }
    Iterator& operator--() { return *this -= 1; }
    Iterator operator--(int) { Iterator was = *this; --*this; return was; }
    Iterator& operator+=(difference_type n) { m_Index += n; return *this; }
    Iterator& operator-=(difference_type n) { m_Index -= n; return *this; }
    friend Iterator operator+(Iterator it, difference_type n) { return it += n; }
    friend Iterator operator+(difference_type n, Iterator it) { return it += n; }
    friend Iterator operator-(Iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.m_Index - b.m_Index; }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_Index == b.m_Index; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.m_Index <=> b.m_Index; }

private:
    Batch* m_Batch = nullptr;
    difference_type m_Index = 0;
};

QVariableMap::Batch::~Batch()
{
    for (std::size_t i = m_Taken; i < m_Size; ++i)
        std::destroy_at(&At(i));
}

void QVariableMap::Batch::push_back(std::uint32_t key, QVariable variable)
{
    if ((m_Size & (kBlockArrivals - 1)) == 0)
        m_Blocks.emplace_back(static_cast<Arrival*>(::operator new(kBlockArrivals * sizeof(Arrival))));
    // The arrival fits in 32 bits: a group counts its variables in 32 bits.
    const auto arrival = static_cast<std::uint32_t>(m_Size);
    std::construct_at(&At(m_Size), Arrival{std::uint64_t{key} << 32 | arrival, std::move(variable)});
    ++m_Size;
}

QVariableMap::QVariableMap(Batch batch)
{
    const auto byOrder = [](const Batch::Arrival& a, const Batch::Arrival& b) { return a.order < b.order; };
    const Batch::Iterator begin(&batch, 0), end(&batch, batch.m_Size);
    // A file's keys are ascending as the writer puts them: then there is nothing to sort.
    if (!std::is_sorted(begin, end, byOrder))
        std::sort(begin, end, byOrder);
    const std::size_t total = batch.m_Size;
    for (std::size_t i = 0; i < total; ++i) {
        Batch::Arrival& arrival = batch.At(i);
        const auto key = static_cast<std::uint32_t>(arrival.order >> 32);
        if (i + 1 == total || static_cast<std::uint32_t>(batch.At(i + 1).order >> 32) != key)
            Append(key, std::move(arrival.variable), total);
        std::destroy_at(&arrival);
        batch.m_Taken = i + 1;
        // A block is freed once it is taken, so that the pages grow as the batch shrinks.
        if ((batch.m_Taken & (Batch::kBlockArrivals - 1)) == 0)
            batch.m_Blocks[i >> Batch::kBlockShift].reset();
    }
}

void QVariableMap::Append(std::uint32_t key, QVariable&& variable, std::size_t total)
{
    if (m_Pages.empty())
        m_Pages.push_back(NewPage(std::bit_ceil(std::min(total, kPageEntries))));
    else if (m_Pages.back().size() == kPageEntries)
        m_Pages.push_back(NewPage());
    m_Pages.back().push_back(Entry{key, std::move(variable)});
    ++m_Size;
}

void QVariableMap::Merge(QVariableMap newer)
{
    if (newer.empty())
        return;
    if (empty()) {
        swap(newer);
        return;
    }
    QVariableMap merged;
    const std::size_t total = m_Size + newer.m_Size;
    // Walks one map's entries from the front, freeing each page once it is passed.
    struct Walk {
        std::vector<std::vector<Entry>>& pages;
        std::size_t page = 0;
        std::size_t index = 0;
        bool done() const { return page == pages.size(); }
        Entry& entry() const { return pages[page][index]; }
        void next()
        {
            if (++index < pages[page].size())
                return;
            FreePage(pages[page]);
            ++page;
            index = 0;
        }
    };
    Walk older{m_Pages}, newest{newer.m_Pages};
    while (!older.done() && !newest.done()) {
        Entry& a = older.entry();
        Entry& b = newest.entry();
        if (a.first < b.first) {
            merged.Append(a.first, std::move(a.second), total);
            older.next();
            continue;
        }
        if (a.first == b.first)
            older.next();   // replaced
        merged.Append(b.first, std::move(b.second), total);
        newest.next();
    }
    for (; !older.done(); older.next())
        merged.Append(older.entry().first, std::move(older.entry().second), total);
    for (; !newest.done(); newest.next())
        merged.Append(newest.entry().first, std::move(newest.entry().second), total);
    swap(merged);
}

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
