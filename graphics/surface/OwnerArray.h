#pragma once
// An owned array (the surfaces keep their row-pointer tables in one, from the surface
// block pool): pointer first, then the owner flag.
#include <cstddef>
#include <limits>

#include "graphics/surface/SurfaceBlockPool.h"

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
        T* array = n && n <= std::numeric_limits<size_t>::max() / sizeof(T)
                       ? static_cast<T*>(SurfaceBlockPool::Take(n * sizeof(T)))
                       : nullptr;
        Free();
        m_Array = array;
        m_Owner = array != nullptr;
        return n == 0 || array != nullptr;
    }

    void Free()
    {
        if (m_Owner)
            SurfaceBlockPool::Give(m_Array);
        m_Array = nullptr;
        m_Owner = false;
    }

    T* Get() const { return m_Array; }
    T& operator[](size_t i) const { return m_Array[i]; }

private:
    T* m_Array = nullptr;
    bool m_Owner = false;
};
