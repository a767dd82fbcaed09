#pragma once
// The elements of one variable: a count fixed when it is made, in one heap block that also holds
// the count, so that an empty variable costs a null pointer. Save files may hold millions of
// variables, and what they take in memory must stay near what they take in the file.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <new>
#include <span>
#include <utility>

template <typename T>
class QElements {
public:
    using iterator = T*;
    using const_iterator = const T*;

    QElements() noexcept = default;
    // count value-initialised elements (0, the empty text).
    explicit QElements(std::size_t count)
    {
        if (count == 0)
            return;
        Head* block = Allocate(count);
        std::uninitialized_value_construct_n(ElementsOf(block), count);
        m_Block = block;
    }
    // Copies of the source's elements.
    explicit QElements(std::span<const T> source)
    {
        if (source.empty())
            return;
        Head* block = Allocate(source.size());
        try {
            std::uninitialized_copy(source.begin(), source.end(), ElementsOf(block));
        } catch (...) {
            ::operator delete(block);
            throw;
        }
        m_Block = block;
    }
    QElements(std::initializer_list<T> source) : QElements(std::span<const T>(source.begin(), source.size())) {}
    QElements(const QElements& other) : QElements(std::span<const T>(other.begin(), other.size())) {}
    QElements(QElements&& other) noexcept : m_Block(std::exchange(other.m_Block, nullptr)) {}
    QElements& operator=(const QElements& other)
    {
        QElements copy(other);
        swap(copy);
        return *this;
    }
    // What the moved-from one then holds is this one's old elements, freed with it.
    QElements& operator=(QElements&& other) noexcept
    {
        swap(other);
        return *this;
    }
    void swap(QElements& other) noexcept { std::swap(m_Block, other.m_Block); }
    ~QElements()
    {
        if (!m_Block)
            return;
        std::destroy_n(ElementsOf(m_Block), m_Block->size);
        ::operator delete(m_Block);
    }

    std::size_t size() const { return m_Block ? m_Block->size : 0; }
    bool empty() const { return !m_Block; }
    T* begin() { return m_Block ? ElementsOf(m_Block) : nullptr; }
    T* end() { return begin() + size(); }
    const T* begin() const { return m_Block ? ElementsOf(m_Block) : nullptr; }
    const T* end() const { return begin() + size(); }
    T& operator[](std::size_t i) { return begin()[i]; }
    const T& operator[](std::size_t i) const { return begin()[i]; }

    friend bool operator==(const QElements& a, const QElements& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    struct Head {
        std::size_t size;
    };
    static_assert(alignof(T) <= alignof(Head) && sizeof(Head) % alignof(T) == 0);

    static Head* Allocate(std::size_t count)
    {
        if (count > (static_cast<std::size_t>(-1) - sizeof(Head)) / sizeof(T))
            throw std::bad_alloc();
        return ::new (::operator new(sizeof(Head) + count * sizeof(T))) Head{count};
    }
    static T* ElementsOf(Head* block) { return reinterpret_cast<T*>(block + 1); }
    static const T* ElementsOf(const Head* block) { return reinterpret_cast<const T*>(block + 1); }

    Head* m_Block = nullptr;
};
