#pragma once
// A sequence kept in one array with a gap where the last insertion ended: insertions that follow
// one another at about the same place (the letters of a text, each going in before the text's
// own handle) move only the elements between two insertion places, while an index still reaches
// its element with one comparison. Each element carries a key, a small whole number from 0 up
// (a handle id), and the sequence finds an element's index by its key at once: it keeps each
// key's slot in the array, which changes only when the element itself moves.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

template <class T, class KeyOf>
class CGapVector {
    template <bool Const>
    class Iterator;

public:
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    std::size_t size() const { return m_Slots.size() - GapLength(); }
    bool empty() const { return size() == 0; }
    T& operator[](std::size_t index) { return m_Slots[SlotOf(index)]; }
    const T& operator[](std::size_t index) const { return m_Slots[SlotOf(index)]; }

    iterator begin() { return iterator(m_Slots.data(), First(), m_GapBegin, m_GapEnd); }
    iterator end() { return iterator(m_Slots.data(), m_Slots.size(), m_GapBegin, m_GapEnd); }
    const_iterator begin() const { return const_iterator(m_Slots.data(), First(), m_GapBegin, m_GapEnd); }
    const_iterator end() const { return const_iterator(m_Slots.data(), m_Slots.size(), m_GapBegin, m_GapEnd); }

    // The index of the element with the key; -1 for none.
    int IndexOf(int key) const
    {
        if (key < 0 || static_cast<std::size_t>(key) >= m_SlotByKey.size() || m_SlotByKey[key] < 0)
            return -1;
        const auto slot = static_cast<std::size_t>(m_SlotByKey[key]);
        return static_cast<int>(slot < m_GapBegin ? slot : slot - GapLength());
    }
    bool Contains(int key) const { return IndexOf(key) >= 0; }

    // The elements of [first, last) in their order before index (at most size()); their keys
    // must be new to the sequence.
    template <class It>
    void Insert(std::size_t index, It first, It last)
    {
        const auto count = static_cast<std::size_t>(std::distance(first, last));
        if (count > GapLength())
            Widen(count);
        MoveGapTo(index);
        for (; first != last; ++first, ++m_GapBegin) {
            m_Slots[m_GapBegin] = std::move(*first);
            Place(m_GapBegin);
        }
    }
    void PushBack(T value) { Insert(size(), std::make_move_iterator(&value), std::make_move_iterator(&value + 1)); }

    // Removes the elements that match, keeping the order of the others.
    template <class Pred>
    void EraseIf(Pred pred)
    {
        std::vector<T> kept;
        kept.reserve(m_Slots.size());
        for (T& element : *this)
            if (!pred(std::as_const(element)))
                kept.push_back(std::move(element));
        m_Slots = std::move(kept);
        m_GapBegin = m_GapEnd = m_Slots.size();
        std::fill(m_SlotByKey.begin(), m_SlotByKey.end(), -1);
        for (std::size_t slot = 0; slot < m_Slots.size(); ++slot)
            Place(slot);
    }

    // Removes every element and gives back the storage.
    void Clear()
    {
        std::vector<T>().swap(m_Slots);
        std::vector<int>().swap(m_SlotByKey);
        m_GapBegin = m_GapEnd = 0;
    }

private:
    template <bool Const>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const T*, T*>;
        using reference = std::conditional_t<Const, const T&, T&>;

        Iterator() = default;
        Iterator(pointer slots, std::size_t slot, std::size_t gapBegin, std::size_t gapEnd)
            : m_Slots(slots), m_Slot(slot), m_GapBegin(gapBegin), m_GapEnd(gapEnd)
        {
        }
        reference operator*() const { return m_Slots[m_Slot]; }
        pointer operator->() const { return m_Slots + m_Slot; }
        Iterator& operator++()
        {
            if (++m_Slot == m_GapBegin)
                m_Slot = m_GapEnd;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return m_Slot == other.m_Slot; }

    private:
        pointer m_Slots = nullptr;
        std::size_t m_Slot = 0;
        std::size_t m_GapBegin = 0;
        std::size_t m_GapEnd = 0;
    };

    std::size_t GapLength() const { return m_GapEnd - m_GapBegin; }
    std::size_t SlotOf(std::size_t index) const { return index < m_GapBegin ? index : index + GapLength(); }
    // The slot of the first element (past a gap at the front).
    std::size_t First() const { return m_GapBegin == 0 ? m_GapEnd : 0; }

    // The key of the element in the slot points at the slot.
    void Place(std::size_t slot)
    {
        const auto key = static_cast<std::size_t>(KeyOf{}(m_Slots[slot]));
        if (key >= m_SlotByKey.size())
            m_SlotByKey.resize(std::max(key + 1, m_SlotByKey.size() * 2), -1);
        m_SlotByKey[key] = static_cast<int>(slot);
    }

    // A gap of at least count slots: the array at least doubles, so that insertions one at a
    // time cost a constant each on average.
    void Widen(std::size_t count)
    {
        const std::size_t length = size();
        const std::size_t capacity = std::max({length + count, m_Slots.size() * 2, std::size_t{16}});
        const std::size_t tail = m_Slots.size() - m_GapEnd;
        std::vector<T> wider(capacity);
        std::move(m_Slots.begin(), m_Slots.begin() + static_cast<std::ptrdiff_t>(m_GapBegin), wider.begin());
        std::move(m_Slots.begin() + static_cast<std::ptrdiff_t>(m_GapEnd), m_Slots.end(),
                  wider.end() - static_cast<std::ptrdiff_t>(tail));
        m_Slots = std::move(wider);
        m_GapEnd = capacity - tail;
        for (std::size_t slot = m_GapEnd; slot < capacity; ++slot)
            Place(slot);
    }

    // The gap starts before the element at index; the elements it passes change sides.
    void MoveGapTo(std::size_t index)
    {
        const auto at = [this](std::size_t slot) { return m_Slots.begin() + static_cast<std::ptrdiff_t>(slot); };
        if (index < m_GapBegin) {
            const std::size_t moved = m_GapBegin - index;
            std::move_backward(at(index), at(m_GapBegin), at(m_GapEnd));
            m_GapBegin = index;
            m_GapEnd -= moved;
            for (std::size_t slot = m_GapEnd; slot < m_GapEnd + moved; ++slot)
                Place(slot);
        } else if (index > m_GapBegin) {
            const std::size_t moved = index - m_GapBegin;
            std::move(at(m_GapEnd), at(m_GapEnd + moved), at(m_GapBegin));
            for (std::size_t slot = m_GapBegin; slot < index; ++slot)
                Place(slot);
            m_GapBegin = index;
            m_GapEnd += moved;
        }
    }

    std::vector<T> m_Slots;  // the elements, and the gap's moved-from ones in [m_GapBegin, m_GapEnd)
    std::size_t m_GapBegin = 0;
    std::size_t m_GapEnd = 0;
    std::vector<int> m_SlotByKey;  // -1: no element has the key
};
