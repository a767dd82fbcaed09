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

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "graphics/surface/SurfaceBlockPool.h"
#include "platform/runtime/ZeroPages.h"

namespace {

// A 640 x 480 surface's pixels with their alignment slack, and an 800 x 600 one's.
constexpr std::size_t kScreenBytes = std::size_t {640} * 480 * 4 + 7;
constexpr std::size_t kLargeScreenBytes = std::size_t {800} * 600 * 4 + 7;
// What a block keeps in front of its bytes, inside its pages.
constexpr std::size_t kHeaderBytes = 16;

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

// The process's mapped size in pages (the first number of /proc/self/statm).
long MappedPages()
{
    long pages = -1;
    std::ifstream("/proc/self/statm") >> pages;
    return pages;
}

// The first whole page inside the block.
std::uint8_t* FirstWholePage(std::uint8_t* block)
{
    const std::uintptr_t page = PageBytes();
    return reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(block) + page - 1) / page * page);
}

// Stand-ins for the system's word on the pages in memory: none is, or it cannot say.
int NothingResident(void*, std::size_t bytes, unsigned char* resident)
{
    std::memset(resident, 0, (bytes + PageBytes() - 1) / PageBytes());
    return 0;
}
int NoAnswer(void*, std::size_t, unsigned char*)
{
    errno = ENOMEM;
    return -1;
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

// Black pictures of two sizes loaded in turn, each drawn on whole: each size comes back to its
// own block, never the other's (too small, or pages lost), and Trim() gives every page back.
TEST_F(ZeroedBlockPages, TwoSizesInTurnKeepTheirOwnBlocksAndTrimUnmapsThem)
{
    MappedPages();  // whatever reading it costs the first time
    const long before = MappedPages();
    ASSERT_GT(before, 0);
    const std::size_t sizes[2] = {kLargeScreenBytes, kScreenBytes};
    const std::uint8_t* own[2] = {};
    for (int turn = 0; turn < 8; ++turn) {
        const int which = turn % 2;
        SurfaceBlock black = Black(sizes[which]);
        ASSERT_NE(black, nullptr) << turn;
        ASSERT_NE(black.get(), own[1 - which]) << turn << ": the other size's block";
        if (!own[which])
            own[which] = black.get();
        ASSERT_EQ(black.get(), own[which]) << turn << ": not the block kept for the size";
        ASSERT_TRUE(ZeroOutside(black.get(), sizes[which], 0, 0)) << turn;
        std::memset(black.get(), 0x3C, sizes[which]);
    }
    EXPECT_GE(MappedPages() - before, static_cast<long>((kLargeScreenBytes + kScreenBytes) / PageBytes()));
    SurfaceBlockPool::Trim();
    EXPECT_LT(MappedPages() - before, static_cast<long>(kScreenBytes / PageBytes() / 4))
        << "pages still mapped after Trim()";
}

// A block given back and taken again 20 times is the one block, kept once.
TEST_F(ZeroedBlockPages, ABlockTakenAgainAndAgainIsOneBlockKeptOnce)
{
    const std::uint8_t* first = nullptr;
    for (int turn = 0; turn < 20; ++turn) {
        SurfaceBlock black = Black(kScreenBytes);
        ASSERT_NE(black, nullptr) << turn;
        if (!first)
            first = black.get();
        ASSERT_EQ(black.get(), first) << turn;
        black[static_cast<std::size_t>(turn) * PageBytes() + 5] = 1;
        black.reset();
        EXPECT_GE(SurfaceBlockPool::RetainedBytes(), kScreenBytes + kHeaderBytes) << turn;
        EXPECT_LT(SurfaceBlockPool::RetainedBytes(), kScreenBytes + kHeaderBytes + PageBytes()) << turn;
    }
}

// A block within 16 bytes under a whole number of pages needs one page more for its header: its
// last row is in the mapping and can be drawn.
TEST_F(ZeroedBlockPages, ABlockJustUnderWholePagesHoldsItsLastRow)
{
    constexpr std::size_t kRow = 256 * 4;
    for (const std::size_t under : {1, 8, 15, 16}) {
        SCOPED_TRACE(under);
        const std::size_t bytes = 300 * PageBytes() - under;
        SurfaceBlockPool::Give(SurfaceBlockPool::TakeZeroed(bytes));
        ASSERT_GE(SurfaceBlockPool::RetainedBytes(), bytes + kHeaderBytes) << "mapped short of the block";
        SurfaceBlock black = Black(bytes);  // the same mapping again
        ASSERT_NE(black, nullptr);
        std::memset(black.get() + bytes - kRow, 0xE7, kRow);
        EXPECT_EQ(black[bytes - 1], 0xE7);
        black.reset();
        SurfaceBlockPool::Trim();
    }
}

// A page drawn on only in its last byte held something: it is cleared like any other.
TEST_F(ZeroedBlockPages, APageDrawnOnlyInItsLastByteComesBackAllZero)
{
    SurfaceBlock black = Black(kScreenBytes);
    ASSERT_NE(black, nullptr);
    std::uint8_t* page = FirstWholePage(black.get()) + 10 * PageBytes();
    page[PageBytes() - 1] = 0x01;
    const std::uint8_t* first = black.get();
    black.reset();
    SurfaceBlock again = Black(kScreenBytes);
    ASSERT_EQ(again.get(), first);
    EXPECT_TRUE(ZeroOutside(again.get(), kScreenBytes, 0, 0));
}

// A page written and then paged out is not in memory, yet holds its bytes (in swap): it is
// given back before the block is used again, as is every page when the system cannot say which
// are in memory. Paged out for real where the kernel can (swap on), else as the system's word.
TEST_F(ZeroedBlockPages, APageWrittenAndPagedOutComesBackAllZero)
{
    const struct {
        const char* what;
        ZeroPages::ResidentPagesQuery query;  // null: paged out by the kernel
    } cases[] = {
        {"paged out by the kernel", nullptr},
        {"no page in memory", NothingResident},
        {"no word on the pages", NoAnswer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SurfaceBlock black = Black(kScreenBytes);
        ASSERT_NE(black, nullptr);
        std::uint8_t* page = FirstWholePage(black.get()) + 10 * PageBytes();
        std::memset(page, 0x6B, PageBytes());
        if (!c.query && (::madvise(page, PageBytes(), MADV_PAGEOUT) != 0 || ResidentPages(page, PageBytes()) != 0)) {
            std::printf("The kernel kept the page in memory (no swap): only the stand-ins were tried.\n");
            continue;
        }
        const std::uint8_t* first = black.get();
        black.reset();
        ZeroPages::SetResidentPagesQueryForTest(c.query);
        SurfaceBlock again = Black(kScreenBytes);
        ZeroPages::SetResidentPagesQueryForTest(nullptr);
        ASSERT_EQ(again.get(), first);
        EXPECT_TRUE(ZeroOutside(again.get(), kScreenBytes, 0, 0));
    }
}
