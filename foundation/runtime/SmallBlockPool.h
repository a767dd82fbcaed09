#pragma once
// The small-block pool: 4096 slots of 16 bytes in one 64 KiB block, handed out from a stack
// of free slot indices (a slot released last is handed out first). Requests over 16 bytes,
// and small ones once every slot is in use, go to the C heap. Thread-safe; constant-
// initialisable, so the global allocation operators can use one during static construction.
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <mutex>

class SmallBlockPool {
public:
    static constexpr std::size_t kSlotSize = 16;
    static constexpr std::size_t kSlotCount = 4096;

    constexpr SmallBlockPool() = default;
    SmallBlockPool(const SmallBlockPool&) = delete;
    SmallBlockPool& operator=(const SmallBlockPool&) = delete;

    // A slot for size <= 16 (0 included) while one is free, else malloc(size) (null when the
    // heap fails).
    void* Allocate(std::size_t size);
    // A slot goes back on the stack (a slot already free is ignored, so a double release
    // never grows the stack); any other pointer, null included, goes to free().
    void Release(void* block);
    // True when the pointer lies inside the pool's block.
    bool Owns(const void* block) const;
    std::size_t FreeSlotCount();

private:
    void InitialiseLocked();

    std::mutex m_Lock;
    bool m_Initialised = false;
    std::uint32_t m_Count = 0;  // entries on the free stack
    std::uint32_t m_FreeStack[kSlotCount] = {};
    std::bitset<kSlotCount> m_InUse;
    alignas(16) unsigned char m_Block[kSlotSize * kSlotCount] = {};
};
