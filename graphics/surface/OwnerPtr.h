#pragma once
// A pointer that may own what it holds: owner flag first, then the pointer.
// Held objects are deleted through their (virtual) destructor.
#include <utility>

template <class T>
class OwnerPtr {
public:
    OwnerPtr() = default;
    explicit OwnerPtr(T* object) { *this = object; }
    OwnerPtr(const OwnerPtr&) = delete;
    OwnerPtr& operator=(const OwnerPtr&) = delete;
    ~OwnerPtr() { Reset(); }

    // Takes ownership of object (a null object leaves the flag clear).
    // Assigning the object already held keeps it: deleting it would leave a dangling pointer.
    OwnerPtr& operator=(T* object)
    {
        if (object == m_Object)
            return *this;
        Reset();
        m_Object = object;
        m_Owner = object != nullptr;
        return *this;
    }

    // Hands the object over without deleting it.
    T* Release()
    {
        T* object = m_Object;
        m_Object = nullptr;
        m_Owner = false;
        return object;
    }

    T* Get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }
    bool IsOwner() const { return m_Owner; }

private:
    void Reset()
    {
        if (m_Owner)
            delete m_Object;
        m_Object = nullptr;
        m_Owner = false;
    }

    bool m_Owner = false;
    T* m_Object = nullptr;
};
