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

// Frees a list whose items have been moved away.
template <typename T>
void FreeList(std::vector<T>& list)
{
    std::vector<T>().swap(list);
}

// item goes at index i of part, which is full: puts it there and gives the part that is to follow
// part, with where item went. An item past the end of the map's last part (last) starts the next
// part alone, and one before the start of its first part (first) stays alone in part, whose items
// go to the next: items that come in ascending or descending order fill their parts. Any other
// splits the part in halves.
template <typename T>
std::pair<std::vector<T>, T*> SplitFull(std::vector<T>& part, std::size_t i, bool first, bool last, T&& item,
                                        std::size_t capacity)
{
    std::vector<T> next;
    next.reserve(capacity);
    if (last && i == part.size()) {
        T* placed = &next.emplace_back(std::move(item));
        return {std::move(next), placed};
    }
    if (first && i == 0) {
        next.swap(part);
        T* placed = &part.emplace_back(std::move(item));
        return {std::move(next), placed};
    }
    const std::size_t half = part.size() / 2;
    next.insert(next.end(), std::make_move_iterator(part.begin() + static_cast<std::ptrdiff_t>(half)),
                std::make_move_iterator(part.end()));
    part.erase(part.begin() + static_cast<std::ptrdiff_t>(half), part.end());
    std::vector<T>& into = i > half ? next : part;
    const std::size_t at = i > half ? i - half : i;
    T* placed = &*into.insert(into.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return {std::move(next), placed};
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
    if (m_Chapters.empty())
        m_Chapters.emplace_back().pages.push_back(Page{0, NewPage(std::bit_ceil(std::min(total, kPageEntries)))});
    else if (m_Chapters.back().pages.back().entries.size() == kPageEntries) {
        if (m_Chapters.back().pages.size() == kChapterPages)
            m_Chapters.emplace_back();
        m_Chapters.back().pages.push_back(Page{0, NewPage()});
    }
    Chapter& chapter = m_Chapters.back();
    chapter.pages.back().entries.push_back(Entry{key, std::move(variable)});
    chapter.pages.back().last = key;
    chapter.last = key;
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
        std::vector<Chapter>& chapters;
        std::size_t chapter = 0;
        std::size_t page = 0;
        std::size_t index = 0;
        bool done() const { return chapter == chapters.size(); }
        Entry& entry() const { return chapters[chapter].pages[page].entries[index]; }
        void next()
        {
            std::vector<Page>& pages = chapters[chapter].pages;
            if (++index < pages[page].entries.size())
                return;
            FreeList(pages[page].entries);
            index = 0;
            if (++page < pages.size())
                return;
            FreeList(pages);
            page = 0;
            ++chapter;
        }
    };
    Walk older{m_Chapters}, newest{newer.m_Chapters};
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
    FreeList(m_Chapters);
    m_Size = 0;
}

void QVariableMap::swap(QVariableMap& other) noexcept
{
    m_Chapters.swap(other.m_Chapters);
    std::swap(m_Size, other.m_Size);
}

QVariable& QVariableMap::InsertAt(Place place, std::uint32_t key)
{
    ++m_Size;
    // The first page grows as its entries come (to kPageEntries at most, by doubling): most
    // scopes, a sub-routine's local one above all, hold a few variables.
    if (m_Chapters.empty())
        m_Chapters.emplace_back().pages.emplace_back();
    Chapter& chapter = m_Chapters[place.chapter];
    Page& page = chapter.pages[place.page];
    std::vector<Entry>& entries = page.entries;
    if (entries.size() < kPageEntries) {
        Entry& entry = *entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(place.index), Entry{key, {}});
        page.last = entries.back().first;
        chapter.last = chapter.pages.back().last;
        return entry.second;
    }
    const bool first = place.chapter == 0 && place.page == 0;
    const bool last = place.chapter + 1 == m_Chapters.size() && place.page + 1 == chapter.pages.size();
    auto [next, entry] = SplitFull(entries, place.index, first, last, Entry{key, {}}, kPageEntries);
    page.last = entries.back().first;
    const std::uint32_t nextLast = next.back().first;
    // A page's entries stay where they are while its record moves.
    InsertPage(place.chapter, place.page + 1, Page{nextLast, std::move(next)});
    return entry->second;
}

void QVariableMap::InsertPage(std::size_t c, std::size_t p, Page page)
{
    Chapter& chapter = m_Chapters[c];
    if (chapter.pages.size() < kChapterPages) {
        chapter.pages.insert(chapter.pages.begin() + static_cast<std::ptrdiff_t>(p), std::move(page));
        chapter.last = chapter.pages.back().last;
        return;
    }
    // A page goes before a chapter's first only at the map's front, and there the page split
    // keeps the first page first: no chapter is made for the front.
    std::vector<Page> next =
        SplitFull(chapter.pages, p, false, c + 1 == m_Chapters.size(), std::move(page), kChapterPages).first;
    chapter.last = chapter.pages.back().last;
    const std::uint32_t nextLast = next.back().last;
    m_Chapters.insert(m_Chapters.begin() + static_cast<std::ptrdiff_t>(c + 1), Chapter{nextLast, std::move(next)});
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
        return {&EntryAt(place).second, false};
    return {&InsertAt(place, key), true};
}

void QVariableMap::insert_or_assign(std::uint32_t key, QVariable variable)
{
    *try_emplace(key).first = std::move(variable);
}
