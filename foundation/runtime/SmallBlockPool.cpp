// The small-block pool.
#include "foundation/runtime/SmallBlockPool.h"

#include <cstdlib>

// Runs under m_Lock on the first Allocate, since the constexpr constructor leaves the stack
// zeroed; index i sits at position i, so pops run downward.
void SmallBlockPool::InitialiseLocked()
{
    // The first allocation takes slot 4095, the next 4094, and so on.
    for (std::uint32_t i = 0; i < kSlotCount; ++i)
        m_FreeStack[i] = i;
    m_Count = kSlotCount;
    m_Initialised = true;
}

void* SmallBlockPool::Allocate(std::size_t size)
{
    // A zero size takes a slot too; a larger size or a full pool falls through to malloc, which is
    // asked for at least 1 byte.
    if (size <= kSlotSize) {
        std::lock_guard lock(m_Lock);
        if (!m_Initialised)
            InitialiseLocked();
        if (m_Count > 0) {
            std::uint32_t index = m_FreeStack[--m_Count];
            m_InUse.set(index);
            return m_Block + static_cast<std::size_t>(index) * kSlotSize;
        }
    }
    return std::malloc(size ? size : 1);
}

bool SmallBlockPool::Owns(const void* block) const
{
    auto p = reinterpret_cast<std::uintptr_t>(block);
    auto base = reinterpret_cast<std::uintptr_t>(m_Block);
    // The unsigned difference is taken only after the lower-bound check; e.g. base + 65535 is
    // owned and base + 65536 is not.
    return p >= base && p - base < sizeof m_Block;
}

void SmallBlockPool::Release(void* block)
{
    if (!Owns(block)) {
        std::free(block);
        return;
    }
    auto offset = static_cast<std::size_t>(static_cast<unsigned char*>(block) - m_Block);
    // Any pointer inside a slot maps to that slot; e.g. offset 40 gives index 2.
    auto index = static_cast<std::uint32_t>(offset / kSlotSize);
    std::lock_guard lock(m_Lock);
    if (!m_InUse.test(index) || m_Count >= kSlotCount)
        return;  // released twice: pushing it again would hand one slot out twice
    m_InUse.reset(index);
    m_FreeStack[m_Count++] = index;
}

std::size_t SmallBlockPool::FreeSlotCount()
{
    std::lock_guard lock(m_Lock);
    // Before the first allocation the stack is unfilled, yet every slot is free.
    return m_Initialised ? m_Count : kSlotCount;
}
