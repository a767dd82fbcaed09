// The surface block pool: released blocks come back for requests of their size class, a
// surface made again after a release takes its old memory, every class holds what is asked
// of it, large blocks and blocks past the retention limit go back to the heap, and in the
// address-checked build kept blocks and the unused tail of a block stay unreadable.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "graphics/surface/DIBSurface32.h"
#include "graphics/surface/SurfaceBlockPool.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

class SurfaceBlocks : public ::testing::Test {
protected:
    void SetUp() override { SurfaceBlockPool::Trim(); }
    void TearDown() override { SurfaceBlockPool::Trim(); }
};

TEST_F(SurfaceBlocks, AReleasedBlockServesTheNextRequestOfItsClass)
{
    void* letter = SurfaceBlockPool::Take(3600);
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(letter) % 16, 0u);
    SurfaceBlockPool::Give(letter);
    const std::size_t kept = SurfaceBlockPool::RetainedBytes();
    EXPECT_GE(kept, 3600u);
    EXPECT_LE(kept, 3600u * 5 / 4 + 64);  // a class wastes at most a quarter

    void* other = SurfaceBlockPool::Take(100);  // another class: a new block
    EXPECT_NE(other, letter);
    EXPECT_EQ(SurfaceBlockPool::RetainedBytes(), kept);
    void* again = SurfaceBlockPool::Take(3700);  // same class
    EXPECT_EQ(again, letter);
    EXPECT_EQ(SurfaceBlockPool::RetainedBytes(), 0u);
    SurfaceBlockPool::Give(again);
    SurfaceBlockPool::Give(other);
    SurfaceBlockPool::Give(nullptr);
}

// A new black surface skips its clearing pass: its block must come zeroed, whether it is a
// kept block that an earlier surface drew on or a large one straight from the system.
TEST_F(SurfaceBlocks, BlackSurfacesAreAllZeroWhetherTheirBlockIsKeptOrLarge)
{
    for (const int side : {40, 400}) {  // 6.4 KB from the pool, 640 KB past it
        SCOPED_TRACE(side);
        CDIBSurface32 dirty;
        ASSERT_EQ(dirty.Create(side, side, 0), 0);
        std::uint32_t* pixels = dirty.GetImpl()->GetPixels();
        std::memset(pixels, 0xA5, static_cast<std::size_t>(side) * side * 4);
        dirty.Release();

        CDIBSurface32 black;
        ASSERT_EQ(black.Create(side, side, 0), 0);
        const std::uint32_t* fresh = black.GetImpl()->GetPixels();
        std::uint32_t any = 0;
        for (int i = 0; i < side * side; ++i)
            any |= fresh[i];
        EXPECT_EQ(any, 0u);

        void* raw = SurfaceBlockPool::TakeZeroed(static_cast<std::size_t>(side) * side * 4);
        ASSERT_NE(raw, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(raw) % 16, 0u);
        const auto* bytes = static_cast<const std::uint8_t*>(raw);
        EXPECT_EQ(bytes[0] | bytes[side * side * 4 - 1], 0);
        SurfaceBlockPool::Give(raw);
    }
}

TEST_F(SurfaceBlocks, ASurfaceMadeAgainTakesTheMemoryOfOneReleased)
{
    CDIBSurface32 first;
    ASSERT_EQ(first.Create(30, 32, 0), 0);
    const std::uint32_t* pixels = first.GetImpl()->GetPixels();
    first.Release();
    EXPECT_GT(SurfaceBlockPool::RetainedBytes(), 30u * 32 * 4);

    CDIBSurface32 second;
    ASSERT_EQ(second.Create(31, 32, 0), 0);
    EXPECT_EQ(second.GetImpl()->GetPixels(), pixels);
    EXPECT_EQ(second.GetImpl()->GetLine(31), pixels + 31 * 31);
    EXPECT_EQ(second.GetImpl()->GetPixel(30, 31), 0u);  // cleared as a new surface is
}

TEST_F(SurfaceBlocks, EveryClassHoldsWhatIsAskedOfIt)
{
    // Sizes around class edges and across the whole pooled range, then past it.
    std::vector<std::size_t> sizes = {0, 1, 15, 16, 17, 47, 48, 49, 63, 64, 65, 111, 112, 113};
    for (std::size_t edge = 128; edge <= SurfaceBlockPool::kMaxPooledBytes * 2; edge += edge / 4) {
        sizes.push_back(edge - 17);
        sizes.push_back(edge - 16);
        sizes.push_back(edge - 15);
    }
    for (int round = 0; round < 2; ++round) {
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            // The second round asks in the other order, so blocks meet other requests.
            const std::size_t size = sizes[round == 0 ? i : sizes.size() - 1 - i];
            auto* block = static_cast<std::uint8_t*>(SurfaceBlockPool::Take(size));
            ASSERT_NE(block, nullptr) << size;
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << size;
            std::memset(block, 0x5A, size ? size : 1);
            blocks.push_back(block);
        }
        for (void* block : blocks)
            SurfaceBlockPool::Give(block);
    }
}

TEST_F(SurfaceBlocks, LargeBlocksAndBlocksPastTheLimitGoBackToTheHeap)
{
    void* large = SurfaceBlockPool::Take(SurfaceBlockPool::kMaxPooledBytes + 1);
    ASSERT_NE(large, nullptr);
    SurfaceBlockPool::Give(large);
    EXPECT_EQ(SurfaceBlockPool::RetainedBytes(), 0u);

    const std::size_t count = SurfaceBlockPool::kMaxRetainedBytes / SurfaceBlockPool::kMaxPooledBytes + 8;
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < count; ++i)
        blocks.push_back(SurfaceBlockPool::Take(SurfaceBlockPool::kMaxPooledBytes));
    for (void* block : blocks)
        SurfaceBlockPool::Give(block);
    EXPECT_LE(SurfaceBlockPool::RetainedBytes(), SurfaceBlockPool::kMaxRetainedBytes);
    EXPECT_GT(SurfaceBlockPool::RetainedBytes(), SurfaceBlockPool::kMaxRetainedBytes / 2);
    SurfaceBlockPool::Trim();
    EXPECT_EQ(SurfaceBlockPool::RetainedBytes(), 0u);
}

TEST_F(SurfaceBlocks, ThreadsNeverShareABlock)
{
    auto work = [](std::uint8_t mark, bool* ok) {
        for (int i = 0; i < 2000; ++i) {
            const std::size_t size = 64 + static_cast<std::size_t>(i % 7) * 500;
            auto* block = static_cast<std::uint8_t*>(SurfaceBlockPool::Take(size));
            std::memset(block, mark, size);
            std::this_thread::yield();
            for (std::size_t j = 0; j < size; j += 61)
                *ok = *ok && block[j] == mark;
            SurfaceBlockPool::Give(block);
        }
    };
    bool ok[4] = {true, true, true, true};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(work, static_cast<std::uint8_t>(t + 1), &ok[t]);
    for (auto& thread : threads)
        thread.join();
    for (bool each : ok)
        EXPECT_TRUE(each);
}

#if defined(__SANITIZE_ADDRESS__)
TEST_F(SurfaceBlocks, KeptBlocksAndUnusedTailsStayUnreadable)
{
    auto* block = static_cast<std::uint8_t*>(SurfaceBlockPool::Take(3601));
    EXPECT_FALSE(__asan_address_is_poisoned(block));
    EXPECT_FALSE(__asan_address_is_poisoned(block + 3600));
    EXPECT_TRUE(__asan_address_is_poisoned(block + 3601));  // the class's unused tail
    EXPECT_TRUE(__asan_address_is_poisoned(block - 1));     // the pool's own header
    SurfaceBlockPool::Give(block);
    EXPECT_TRUE(__asan_address_is_poisoned(block));         // kept: a late access is reported
    EXPECT_TRUE(__asan_address_is_poisoned(block + 1000));
}
#endif

} // namespace
