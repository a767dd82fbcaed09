#include "platform/runtime/ZeroPages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Flags of a page in /proc/self/pagemap.
constexpr std::uint64_t kPagePresent = std::uint64_t {1} << 63;
constexpr std::uint64_t kPageSwapped = std::uint64_t {1} << 62;

bool HoldsNothing(const unsigned char* bytes, std::size_t count)
{
    return bytes[0] == 0 && std::memcmp(bytes, bytes + 1, count - 1) == 0;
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

bool Clear(void* block, std::size_t bytes) noexcept
{
    // A page neither in memory nor swapped out was never written since it was mapped: it reads
    // zero, and reading it would take it in. One in memory that holds nothing (only drawn from:
    // the shared zero page) stays as it is. The page map says which is which; opened for each
    // clear, as a descriptor kept across a fork would read the parent's pages.
    auto* start = static_cast<unsigned char*>(block);
    const int pageMap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (pageMap < 0)
        return false;
    const std::size_t page = PageBytes();
    constexpr std::size_t kPagesAtOnce = 512;
    std::uint64_t flags[kPagesAtOnce];
    for (std::size_t at = 0; at < bytes; at += kPagesAtOnce * page) {
        unsigned char* part = start + at;
        const std::size_t span = std::min(bytes - at, kPagesAtOnce * page);
        const std::size_t pages = (span + page - 1) / page;
        const auto entry = static_cast<off_t>(reinterpret_cast<std::uintptr_t>(part) / page * sizeof flags[0]);
        const auto wanted = static_cast<ssize_t>(pages * sizeof flags[0]);
        if (pread(pageMap, flags, static_cast<std::size_t>(wanted), entry) != wanted) {
            std::memset(part, 0, span);
            continue;
        }
        for (std::size_t i = 0; i < pages; ++i) {
            unsigned char* one = part + i * page;
            const std::size_t count = std::min(page, span - i * page);
            if ((flags[i] & kPageSwapped) || ((flags[i] & kPagePresent) && !HoldsNothing(one, count)))
                std::memset(one, 0, count);
        }
    }
    close(pageMap);
    return true;
}

} // namespace ZeroPages
