#pragma once
// A shared pointer whose co-owners form a ring: copies link themselves into the ring of the
// pointer they copy, and the last one to leave deletes the object. Not thread-safe: a ring
// is used on one thread.
template <typename T>
class CRingPtr {
public:
    CRingPtr() = default;
    // Sole owner of object (empty for null).
    explicit CRingPtr(T* object) : m_Object(object)
    {
        if (object)
            m_Next = m_Prev = this;
    }
    CRingPtr(const CRingPtr& other) { Join(other); }
    CRingPtr& operator=(const CRingPtr& other)
    {
        if (this != &other && m_Object != other.m_Object) {
            Leave();
            Join(other);
        }
        return *this;
    }
    virtual ~CRingPtr() { Leave(); }

    // Leaves the ring (deleting the object when this was its last owner); ends empty.
    virtual void Reset() { Leave(); }

    T* Get() const { return m_Object; }
    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }
    explicit operator bool() const { return m_Object != nullptr; }
    bool IsSoleOwner() const { return m_Next == this; }

private:
    // Inserts this pointer before other in other's ring.
    void Join(const CRingPtr& other)
    {
        if (!other.m_Next)
            return;
        m_Object = other.m_Object;
        m_Next = const_cast<CRingPtr*>(&other);
        m_Prev = other.m_Prev;
        m_Prev->m_Next = this;
        other.m_Prev = this;
    }

    void Leave()
    {
        if (!m_Next)
            return;
        if (m_Next == this) {
            delete m_Object;
        } else {
            m_Prev->m_Next = m_Next;
            m_Next->m_Prev = m_Prev;
        }
        m_Object = nullptr;
        m_Next = m_Prev = nullptr;
    }

    T* m_Object = nullptr;
    CRingPtr* m_Next = nullptr;          // null: empty; this: sole owner
    mutable CRingPtr* m_Prev = nullptr;
};
