#pragma once
// An owned array (the surfaces keep their row-pointer tables in one):
// pointer first, then the owner flag.
#include <cstddef>
#include <new>

template <class T>
class OwnerArray {
public:
    OwnerArray() = default;
    OwnerArray(const OwnerArray&) = delete;
    OwnerArray& operator=(const OwnerArray&) = delete;
    virtual ~OwnerArray() { Free(); }

    // Makes a new array of n entries (not initialised) and owns it; the old one is freed.
    // Returns false when the allocation fails (the array is then empty).
    bool Resize(size_t n)
    {
        T* array = n ? static_cast<T*>(::operator new(n * sizeof(T), std::nothrow)) : nullptr;
        Free();
        m_Array = array;
        m_Owner = array != nullptr;
        return n == 0 || array != nullptr;
    }

    void Free()
    {
        if (m_Owner)
            ::operator delete(m_Array);
        m_Array = nullptr;
        m_Owner = false;
    }

    T* Get() const { return m_Array; }
    T& operator[](size_t i) const { return m_Array[i]; }

private:
    T* m_Array = nullptr;
    bool m_Owner = false;
};
