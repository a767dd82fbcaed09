// Large zeroed blocks (new black surfaces past the pool's sizes) take no memory until they are
// drawn on, also when the blocks of layers' black pictures come and go in turn. The C heap
// serves such a size from its own arena once it has freed one, and calloc there clears what
// earlier blocks held: a thousand layers that each keep a black screen picture, loaded again in
// turn, then took the whole picture each. A block given back is kept for the next one of its
// size and cleared where it was written. Also run in a program without the sanitizers
// (Tests.cmake), whose allocator would map every block afresh and hide the fault.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/surface/SurfaceBlockPool.h"

namespace {

// A 640 x 480 surface's pixels with their alignment slack.
constexpr std::size_t kScreenBytes = std::size_t {640} * 480 * 4 + 7;

std::size_t PageBytes() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

// The pages wholly inside the block that are in memory (-1 when the system cannot say). A read
// maps a page too (the shared zero page, or on some systems one of its own), which counts here.
long ResidentPages(const void* block, std::size_t bytes)
{
    const std::uintptr_t page = PageBytes();
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t end = (start + bytes) / page * page;
    if (end <= first)
        return 0;
    std::vector<unsigned char> flags((end - first) / page);
    if (mincore(reinterpret_cast<void*>(first), end - first, flags.data()) != 0)
        return -1;
    long resident = 0;
    for (const unsigned char flag : flags)
        resident += flag & 1;
    return resident;
}

SurfaceBlock Black(std::size_t bytes)
{
    return SurfaceBlock(static_cast<std::uint8_t*>(SurfaceBlockPool::TakeZeroed(bytes)));
}

// Whether every byte reads zero, [from, from + count) excepted.
bool ZeroOutside(const std::uint8_t* block, std::size_t bytes, std::size_t from, std::size_t count)
{
    std::uint8_t any = 0;
    for (std::size_t at = 0; at < bytes; ++at)
        if (at < from || at >= from + count)
            any |= block[at];
    return any == 0;
}

// A block drawn on and given back, then the next of its size: 0 when that one is the same
// block, cleared in place, holds no page that was never written, reads all zero, and reads all
// zero again after a whole drawing. Else the number of the first check that failed.
int DrawnBlockComesBackClean()
{
    SurfaceBlock black = Black(kScreenBytes);
    if (!black)
        return 1;
    // Some pages written, one only read.
    const std::size_t page = PageBytes();
    const std::size_t from = kScreenBytes / 2;
    const std::size_t count = 3 * page;
    std::memset(black.get() + from, 0xC3, count);
    const long written = ResidentPages(black.get(), kScreenBytes);
    if (written < 3 || written > 4)  // the count sees pages at all
        return 2;
    if (black[page * 20] != 0)
        return 3;
    const long touched = ResidentPages(black.get(), kScreenBytes);
    if (touched != written + 1)
        return 4;
    const std::uint8_t* first = black.get();
    black.reset();

    SurfaceBlock again = Black(kScreenBytes);
    if (!again || again.get() != first)
        return 5;
    if (ResidentPages(again.get(), kScreenBytes) > touched)
        return 6;
    if (!ZeroOutside(again.get(), kScreenBytes, 0, 0))
        return 7;

    std::memset(again.get(), 0x5A, kScreenBytes);
    again.reset();
    SurfaceBlock whole = Black(kScreenBytes);
    return whole && ZeroOutside(whole.get(), kScreenBytes, 0, 0) ? 0 : 8;
}

class ZeroedBlockPages : public ::testing::Test {
protected:
    void SetUp() override { SurfaceBlockPool::Trim(); }
    void TearDown() override { SurfaceBlockPool::Trim(); }
};

} // namespace

TEST_F(ZeroedBlockPages, LayersBlackPicturesInTurnTakeNoMemory)
{
    // Two layers, each loading a new black picture before its old one goes, as a loop over
    // layers loads them; nothing draws on them.
    SurfaceBlock layers[2];
    for (int turn = 0; turn < 16; ++turn) {
        SCOPED_TRACE(turn);
        SurfaceBlock black = Black(kScreenBytes);
        ASSERT_NE(black, nullptr);
        EXPECT_EQ(ResidentPages(black.get(), kScreenBytes), 0);
        layers[turn % 2] = std::move(black);
    }
}

TEST_F(ZeroedBlockPages, ABlockDrawnOnComesBackAllZeroAndTakesOnlyWhatWasDrawn)
{
    EXPECT_EQ(DrawnBlockComesBackClean(), 0)
        << "1 no block, 2 written pages not seen, 3 a read gave no zero, 4 a read page not seen, "
           "5 not kept, 6 pages taken that were never written, 7 not all zero, 8 not all zero "
           "after a whole drawing";
}

TEST_F(ZeroedBlockPages, KeptBlocksStayWithinTheirLimitAndTrimGivesThemBack)
{
    std::vector<SurfaceBlock> blocks;
    const std::size_t count = SurfaceBlockPool::kMaxRetainedMappedBytes / kScreenBytes + 4;
    for (std::size_t i = 0; i < count; ++i)
        blocks.push_back(Black(kScreenBytes));
    blocks.clear();
    EXPECT_LE(SurfaceBlockPool::RetainedBytes(), SurfaceBlockPool::kMaxRetainedMappedBytes);
    EXPECT_GT(SurfaceBlockPool::RetainedBytes(), SurfaceBlockPool::kMaxRetainedMappedBytes - 2 * kScreenBytes);
    SurfaceBlockPool::Trim();
    EXPECT_EQ(SurfaceBlockPool::RetainedBytes(), 0u);
}
