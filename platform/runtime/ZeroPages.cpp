#include "platform/runtime/ZeroPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

std::atomic<ZeroPages::ResidentPagesQuery> g_ResidentPagesQuery{nullptr};  // a test's

int QueryResidentPages(void* start, std::size_t bytes, unsigned char* resident)
{
    if (const ZeroPages::ResidentPagesQuery query = g_ResidentPagesQuery.load(std::memory_order_relaxed))
        return query(start, bytes, resident);
    return mincore(start, bytes, resident);
}

bool HoldsNothing(const unsigned char* bytes, std::size_t count)
{
    return bytes[0] == 0 && std::memcmp(bytes, bytes + 1, count - 1) == 0;
}

// Pages [first, end) of the block go back to the system: they read zero afterwards, whatever
// they held (also when swapped out), and take no memory until written again.
void Drop(unsigned char* start, std::size_t page, std::size_t first, std::size_t end)
{
    if (first < end)
        madvise(start + first * page, (end - first) * page, MADV_DONTNEED);
}

} // namespace

namespace ZeroPages {

std::size_t PageBytes() noexcept
{
    static const std::size_t bytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return bytes;
}

void* Map(std::size_t bytes) noexcept
{
    if (bytes == 0)
        return nullptr;
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void Unmap(void* block, std::size_t bytes) noexcept
{
    if (block)
        munmap(block, bytes);
}

void Clear(void* block, std::size_t bytes) noexcept
{
    // A page in memory is cleared in place when it holds anything (one only read from stays
    // as it is), so a block drawn on whole is not faulted in afresh; every other page (never
    // touched, or swapped out) is given back, which costs nothing for the first kind.
    auto* start = static_cast<unsigned char*>(block);
    const std::size_t page = PageBytes();
    const std::size_t pages = bytes / page;
    constexpr std::size_t kPagesAtOnce = 512;
    unsigned char resident[kPagesAtOnce];
    for (std::size_t at = 0; at < pages; at += kPagesAtOnce) {
        const std::size_t count = std::min(pages - at, kPagesAtOnce);
        if (QueryResidentPages(start + at * page, count * page, resident) != 0) {
            Drop(start, page, at, at + count);
            continue;
        }
        std::size_t dropFrom = at;
        for (std::size_t i = 0; i < count; ++i) {
            unsigned char* one = start + (at + i) * page;
            if (!(resident[i] & 1))
                continue;
            Drop(start, page, dropFrom, at + i);
            dropFrom = at + i + 1;
            if (!HoldsNothing(one, page))
                std::memset(one, 0, page);
        }
        Drop(start, page, dropFrom, at + count);
    }
}

void SetResidentPagesQueryForTest(ResidentPagesQuery query) noexcept
{
    g_ResidentPagesQuery.store(query, std::memory_order_relaxed);
}

} // namespace ZeroPages
