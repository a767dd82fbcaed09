/*
 * Keeps freed memory blocks for reuse, sorted into size classes. Each block carries a 16-byte
 * header in front of its payload: the header records the block's class, marks it as straight from
 * operator new, or gives the page count of a large zeroed ZeroPages mapping. Take serves requests
 * from per-class free lists or from operator new, and TakeZeroed maps or reuses whole pages for
 * large requests. Give keeps pooled and mapped blocks while the retained totals stay under their
 * limits, and otherwise releases them. All lists and counters live in one global behind a mutex,
 * and Trim empties them.
 */
#include "graphics/surface/SurfaceBlockPool.h"

#include <bit>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <utility>

#include "platform/runtime/ZeroPages.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Under AddressSanitizer, headers, slack past the requested size and kept blocks are poisoned, so
// stray reads and writes are reported.
#define QLS_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define QLS_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define QLS_POISON(address, size) ((void)(address), (void)(size))
#define QLS_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace {

// In front of every block: its class (the length of its mapping for a large zeroed block), and
// the next kept block while it is on a free list.
struct alignas(16) Header {
    std::uint32_t sizeClass;
    // Set only for kMappedZeroed blocks; MappedBytes multiplies it by the page size.
    std::uint32_t mappedPages;
    Header* next;
};
// Sixteen bytes exactly, because Payload and Give step over the header by sizeof(Header).
static_assert(sizeof(Header) == 16);

constexpr std::uint32_t kUnpooled = std::numeric_limits<std::uint32_t>::max();        // operator new
constexpr std::uint32_t kMappedZeroed = std::numeric_limits<std::uint32_t>::max() - 1;  // ZeroPages
constexpr std::size_t kSmallestClass = 64;  // header included
constexpr int kSmallestClassBits = 6;       // log2 of kSmallestClass
constexpr int kClassesPerDoubling = 4;

// Index and total size (header included) of the class that holds total bytes: 64, then
// 80, 96, 112, 128, 160, 192, 224, 256, 320 ...
struct SizeClass {
    std::uint32_t index;
    std::size_t size;
};

constexpr SizeClass ClassOf(std::size_t total)
{
    if (total <= kSmallestClass)
        return {0, kSmallestClass};
    // Worked example for total 200: bit_width(199) is 8, so power is 7 (128 < 200 <= 256), step is
    // 32, size rounds up to 224, and index is 1 + 4 + 7 - 5 = 7.
    const int power = static_cast<int>(std::bit_width(total - 1)) - 1;  // 2^power < total <= 2^(power+1)
    // Each doubling is split into four steps of a quarter of its lower bound; total exceeds 64
    // here, so power is at least 6 and the shift is never negative.
    const std::size_t step = std::size_t {1} << (power - 2);
    const std::size_t size = (total + step - 1) / step * step;
    const auto index = static_cast<std::uint32_t>(1 + (power - kSmallestClassBits) * kClassesPerDoubling +
                                                   static_cast<int>(size / step) - 5);
    return {index, size};
}

// The largest pooled request plus its header fixes how many free lists exist.
constexpr std::uint32_t kClassCount = ClassOf(SurfaceBlockPool::kMaxPooledBytes + sizeof(Header)).index + 1;
static_assert(ClassOf(64).size == 64 && ClassOf(65).size == 80 && ClassOf(128).size == 128 && ClassOf(129).size == 160);
static_assert(ClassOf(65).index == 1 && ClassOf(128).index == 4 && ClassOf(129).index == 5);

constexpr std::size_t ClassSize(std::uint32_t index)
{
    if (index == 0)
        return kSmallestClass;
    // Reverses ClassOf: index 7 gives power 7 and step 32, so the size is 32 * (5 + 2) = 224.
    const std::uint32_t power = (index - 1) / kClassesPerDoubling + kSmallestClassBits;
    const std::size_t step = std::size_t {1} << (power - 2);
    return step * (5 + (index - 1) % kClassesPerDoubling);
}
static_assert(ClassSize(ClassOf(5000).index) == ClassOf(5000).size);

// Constant-initialised and never destroyed: surfaces freed during exit still find it.
struct Pool {
    std::mutex lock;
    Header* free[kClassCount] = {};
    std::size_t retained = 0;
    Header* mapped = nullptr;  // kept large zeroed blocks
    std::size_t retainedMapped = 0;
};
constinit Pool g_Pool;

std::size_t MappedBytes(const Header& header) { return header.mappedPages * ZeroPages::PageBytes(); }

// A kept mapping of that many pages, taken off the list; null when none is kept.
Header* TakeKeptMapping(std::size_t pages)
{
    std::lock_guard guard(g_Pool.lock);
    // Walks by link pointer so a match can be unlinked without a trailing node; only an exact page
    // count matches.
    for (Header** link = &g_Pool.mapped; *link; link = &(*link)->next) {
        Header* header = *link;
        if (header->mappedPages == pages) {
            *link = header->next;
            g_Pool.retainedMapped -= MappedBytes(*header);
            return header;
        }
    }
    return nullptr;
}

std::uint8_t* Payload(Header* header) { return reinterpret_cast<std::uint8_t*>(header) + sizeof(Header); }

void* HandOut(Header* header, std::size_t bytes, std::size_t total)
{
    std::uint8_t* payload = Payload(header);
    QLS_UNPOISON(payload, bytes);
    // For 100 requested bytes, the total of 116 rounds to class 128, and the 12 bytes past the
    // request stay poisoned.
    QLS_POISON(payload + bytes, total - sizeof(Header) - bytes);
    QLS_POISON(header, sizeof(Header));
    return payload;
}

} // namespace

namespace SurfaceBlockPool {

void* Take(std::size_t bytes) noexcept
{
    // A zero-byte request is served as one byte, so it still gets its own block that Give can take
    // back.
    bytes = bytes ? bytes : 1;
    if (bytes > kMaxPooledBytes) {
        // Adding the header would overflow size_t.
        if (bytes > std::numeric_limits<std::size_t>::max() - sizeof(Header))
            return nullptr;
        void* raw = ::operator new(bytes + sizeof(Header), std::nothrow);
        if (!raw)
            return nullptr;
        auto* header = static_cast<Header*>(raw);
        // Give deletes unpooled blocks directly and never lists them.
        header->sizeClass = kUnpooled;
        header->next = nullptr;
        return HandOut(header, bytes, bytes + sizeof(Header));
    }
    const SizeClass sizeClass = ClassOf(bytes + sizeof(Header));
    Header* header = nullptr;
    {
        // Only the list pop is locked; a fresh allocation happens after the lock is dropped.
        std::lock_guard guard(g_Pool.lock);
        header = g_Pool.free[sizeClass.index];
        if (header) {
            g_Pool.free[sizeClass.index] = header->next;
            g_Pool.retained -= sizeClass.size;
        }
    }
    if (!header) {
        header = static_cast<Header*>(::operator new(sizeClass.size, std::nothrow));
        if (!header)
            return nullptr;
        // A reused block keeps the class it was made with, so the class is written only for a
        // fresh one.
        header->sizeClass = sizeClass.index;
    }
    // A header taken from a list still points at the next kept block.
    header->next = nullptr;
    return HandOut(header, bytes, sizeClass.size);
}

void* TakeZeroed(std::size_t bytes) noexcept
{
    bytes = bytes ? bytes : 1;
    if (bytes <= kMaxPooledBytes) {
        void* block = Take(bytes);
        // Pooled blocks may hold old contents, so they are cleared here; mappings arrive zeroed or
        // are cleared below.
        if (block)
            std::memset(block, 0, bytes);
        return block;
    }
    // Mapped, not calloc'ed: the heap would serve this size from memory that freed surfaces
    // drew on and clear all of it, so black pictures that many layers keep would take their
    // whole size each. A kept mapping is cleared only where it was written.
    const std::size_t page = ZeroPages::PageBytes();
    // Keeps bytes + header + page - 1 from overflowing in the page count.
    if (bytes > std::numeric_limits<std::size_t>::max() - sizeof(Header) - page)
        return nullptr;
    // The header counts toward the pages: with 4096-byte pages, a request of 8192 bytes needs 8208
    // and so three pages.
    const std::size_t pages = (bytes + sizeof(Header) + page - 1) / page;
    // mappedPages is only 32 bits wide.
    if (pages > std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    const std::size_t total = pages * page;
    auto* header = TakeKeptMapping(pages);
    if (header) {
        // A kept mapping is poisoned whole, so it must be unpoisoned before Clear writes to it.
        QLS_UNPOISON(header, total);
        ZeroPages::Clear(header, total);
    } else {
        header = static_cast<Header*>(ZeroPages::Map(total));
    }
    if (!header)
        return nullptr;
    // Written after Clear or Map, which would otherwise leave the header zeroed.
    header->sizeClass = kMappedZeroed;
    header->mappedPages = static_cast<std::uint32_t>(pages);
    header->next = nullptr;
    return HandOut(header, bytes, total);
}

void Give(void* block) noexcept
{
    if (!block)
        return;
    // The block must have come from Take or TakeZeroed, or there is no header in front of it.
    auto* header = reinterpret_cast<Header*>(static_cast<std::uint8_t*>(block) - sizeof(Header));
    QLS_UNPOISON(header, sizeof(Header));
    if (header->sizeClass == kMappedZeroed) {
        const std::size_t total = MappedBytes(*header);
        {
            std::lock_guard guard(g_Pool.lock);
            if (g_Pool.retainedMapped + total <= kMaxRetainedMappedBytes) {
                // Only the payload is poisoned, so TakeKeptMapping and Trim can still read the
                // header while it is listed.
                QLS_POISON(block, total - sizeof(Header));
                header->next = g_Pool.mapped;
                g_Pool.mapped = header;
                g_Pool.retainedMapped += total;
                return;
            }
        }
        QLS_UNPOISON(header, total);
        // Over the mapped limit, the mapping is returned to the system after the lock is released.
        ZeroPages::Unmap(header, total);
        return;
    }
    // A pooled block that would push retained past kMaxRetainedBytes falls through to delete, like
    // an unpooled one.
    if (header->sizeClass != kUnpooled) {
        const std::size_t size = ClassSize(header->sizeClass);
        std::lock_guard guard(g_Pool.lock);
        if (g_Pool.retained + size <= kMaxRetainedBytes) {
            QLS_POISON(block, size - sizeof(Header));
            header->next = g_Pool.free[header->sizeClass];
            g_Pool.free[header->sizeClass] = header;
            g_Pool.retained += size;
            return;
        }
    }
    // Whole again before the heap takes it back (the heap keeps its own marks).
    QLS_UNPOISON(header, header->sizeClass == kUnpooled ? sizeof(Header) : ClassSize(header->sizeClass));
    ::operator delete(header);
}

// Counts memory kept for reuse, not memory handed out.
std::size_t RetainedBytes() noexcept
{
    std::lock_guard guard(g_Pool.lock);
    return g_Pool.retained + g_Pool.retainedMapped;
}

void Trim() noexcept
{
    // Lists are detached under the lock and freed after it, so other threads wait only for the
    // swap.
    Header* lists[kClassCount];
    Header* mapped = nullptr;
    {
        std::lock_guard guard(g_Pool.lock);
        for (std::uint32_t i = 0; i < kClassCount; ++i) {
            lists[i] = g_Pool.free[i];
            g_Pool.free[i] = nullptr;
        }
        g_Pool.retained = 0;
        mapped = std::exchange(g_Pool.mapped, nullptr);
        g_Pool.retainedMapped = 0;
    }
    for (Header* header : lists) {
        while (header) {
            Header* next = header->next;
            // Kept blocks have poisoned payloads, so the whole class size is unpoisoned before the
            // heap takes them back.
            QLS_UNPOISON(header, ClassSize(header->sizeClass));
            ::operator delete(header);
            header = next;
        }
    }
    while (mapped) {
        Header* next = mapped->next;
        const std::size_t total = MappedBytes(*mapped);
        QLS_UNPOISON(mapped, total);
        ZeroPages::Unmap(mapped, total);
        mapped = next;
    }
}

} // namespace SurfaceBlockPool
