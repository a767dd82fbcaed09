// The small-block pool as its own instance.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "foundation/runtime/SmallBlockPool.h"

namespace {

// Sizes 0 through 16 come from the pool; 17 does not. zero was taken after sixteen and lies 16
// bytes below it. Releasing a heap block or nullptr leaves the free count unchanged.
TEST(SmallBlockPool, SizesUpToSixteenComeFromThePool)
{
    auto pool = std::make_unique<SmallBlockPool>();
    void* sixteen = pool->Allocate(16);
    void* zero = pool->Allocate(0);
    void* seventeen = pool->Allocate(17);
    EXPECT_TRUE(pool->Owns(sixteen));
    EXPECT_TRUE(pool->Owns(zero));
    EXPECT_FALSE(pool->Owns(seventeen));
    // Slots are handed out from the top down, 16 bytes apart.
    EXPECT_EQ(static_cast<char*>(sixteen) - static_cast<char*>(zero), 16);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(sixteen) % 16, 0u);
    EXPECT_EQ(pool->FreeSlotCount(), SmallBlockPool::kSlotCount - 2);
    pool->Release(seventeen);  // goes to free(); ASan would report a bad free
    pool->Release(nullptr);
    EXPECT_EQ(pool->FreeSlotCount(), SmallBlockPool::kSlotCount - 2);
    pool->Release(zero);
    pool->Release(sixteen);
}

// Free slots form a stack. The slot released last is handed out first: after releasing b and then
// a, the next two allocations return a and then b.
TEST(SmallBlockPool, ReleasedSlotIsHandedOutFirst)
{
    auto pool = std::make_unique<SmallBlockPool>();
    void* a = pool->Allocate(8);
    void* b = pool->Allocate(8);
    pool->Release(a);
    EXPECT_EQ(pool->Allocate(4), a);
    pool->Release(b);
    pool->Release(a);
    EXPECT_EQ(pool->Allocate(1), a);
    EXPECT_EQ(pool->Allocate(1), b);
}

// Taking all kSlotCount slots empties the pool. The next request is served from the heap, and its
// release leaves the free count at zero. Every slot handed out is distinct.
TEST(SmallBlockPool, ExhaustedPoolFallsBackToTheHeap)
{
    auto pool = std::make_unique<SmallBlockPool>();
    std::vector<void*> slots;
    for (std::size_t i = 0; i < SmallBlockPool::kSlotCount; ++i)
        slots.push_back(pool->Allocate(16));
    void* extra = pool->Allocate(16);  // the 4097th
    EXPECT_FALSE(pool->Owns(extra));
    pool->Release(extra);
    EXPECT_EQ(pool->FreeSlotCount(), 0u);
    EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()).size(), slots.size());
    for (void* p : slots)
        pool->Release(p);
    EXPECT_EQ(pool->FreeSlotCount(), SmallBlockPool::kSlotCount);
}

// The second release of a is ignored. The count stays at kSlotCount, and the next two allocations
// get different slots instead of a twice.
TEST(SmallBlockPool, DoubleReleaseNeitherGrowsTheStackNorSharesASlot)
{
    auto pool = std::make_unique<SmallBlockPool>();
    void* a = pool->Allocate(16);
    pool->Release(a);
    pool->Release(a);
    EXPECT_EQ(pool->FreeSlotCount(), SmallBlockPool::kSlotCount);
    void* first = pool->Allocate(16);
    void* second = pool->Allocate(16);
    EXPECT_NE(first, second);
}

} // namespace
