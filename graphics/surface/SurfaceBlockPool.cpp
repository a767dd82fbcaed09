#include "graphics/surface/SurfaceBlockPool.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QLS_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define QLS_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define QLS_POISON(address, size) ((void)(address), (void)(size))
#define QLS_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace {

// In front of every block: its class, and the next kept block while it is on a free list.
struct alignas(16) Header {
    std::uint32_t sizeClass;
    Header* next;
};
static_assert(sizeof(Header) == 16);

constexpr std::uint32_t kUnpooled = std::numeric_limits<std::uint32_t>::max();        // operator new
constexpr std::uint32_t kUnpooledZeroed = std::numeric_limits<std::uint32_t>::max() - 1;  // calloc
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
    const int power = static_cast<int>(std::bit_width(total - 1)) - 1;  // 2^power < total <= 2^(power+1)
    const std::size_t step = std::size_t {1} << (power - 2);
    const std::size_t size = (total + step - 1) / step * step;
    const auto index = static_cast<std::uint32_t>(1 + (power - kSmallestClassBits) * kClassesPerDoubling +
                                                   static_cast<int>(size / step) - 5);
    return {index, size};
}

constexpr std::uint32_t kClassCount = ClassOf(SurfaceBlockPool::kMaxPooledBytes + sizeof(Header)).index + 1;
static_assert(ClassOf(64).size == 64 && ClassOf(65).size == 80 && ClassOf(128).size == 128 && ClassOf(129).size == 160);
static_assert(ClassOf(65).index == 1 && ClassOf(128).index == 4 && ClassOf(129).index == 5);

constexpr std::size_t ClassSize(std::uint32_t index)
{
    if (index == 0)
        return kSmallestClass;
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
};
constinit Pool g_Pool;

std::uint8_t* Payload(Header* header) { return reinterpret_cast<std::uint8_t*>(header) + sizeof(Header); }

void* HandOut(Header* header, std::size_t bytes, std::size_t total)
{
    std::uint8_t* payload = Payload(header);
    QLS_UNPOISON(payload, bytes);
    QLS_POISON(payload + bytes, total - sizeof(Header) - bytes);
    QLS_POISON(header, sizeof(Header));
    return payload;
}

} // namespace

namespace SurfaceBlockPool {

void* Take(std::size_t bytes) noexcept
{
    bytes = bytes ? bytes : 1;
    if (bytes > kMaxPooledBytes) {
        if (bytes > std::numeric_limits<std::size_t>::max() - sizeof(Header))
            return nullptr;
        void* raw = ::operator new(bytes + sizeof(Header), std::nothrow);
        if (!raw)
            return nullptr;
        auto* header = static_cast<Header*>(raw);
        header->sizeClass = kUnpooled;
        header->next = nullptr;
        return HandOut(header, bytes, bytes + sizeof(Header));
    }
    const SizeClass sizeClass = ClassOf(bytes + sizeof(Header));
    Header* header = nullptr;
    {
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
        header->sizeClass = sizeClass.index;
    }
    header->next = nullptr;
    return HandOut(header, bytes, sizeClass.size);
}

void* TakeZeroed(std::size_t bytes) noexcept
{
    bytes = bytes ? bytes : 1;
    if (bytes <= kMaxPooledBytes) {
        void* block = Take(bytes);
        if (block)
            std::memset(block, 0, bytes);
        return block;
    }
    if (bytes > std::numeric_limits<std::size_t>::max() - sizeof(Header))
        return nullptr;
    auto* header = static_cast<Header*>(std::calloc(1, bytes + sizeof(Header)));
    if (!header)
        return nullptr;
    header->sizeClass = kUnpooledZeroed;
    return HandOut(header, bytes, bytes + sizeof(Header));
}

void Give(void* block) noexcept
{
    if (!block)
        return;
    auto* header = reinterpret_cast<Header*>(static_cast<std::uint8_t*>(block) - sizeof(Header));
    QLS_UNPOISON(header, sizeof(Header));
    if (header->sizeClass == kUnpooledZeroed) {
        std::free(header);
        return;
    }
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

std::size_t RetainedBytes() noexcept
{
    std::lock_guard guard(g_Pool.lock);
    return g_Pool.retained;
}

void Trim() noexcept
{
    Header* lists[kClassCount];
    {
        std::lock_guard guard(g_Pool.lock);
        for (std::uint32_t i = 0; i < kClassCount; ++i) {
            lists[i] = g_Pool.free[i];
            g_Pool.free[i] = nullptr;
        }
        g_Pool.retained = 0;
    }
    for (Header* header : lists) {
        while (header) {
            Header* next = header->next;
            QLS_UNPOISON(header, ClassSize(header->sizeClass));
            ::operator delete(header);
            header = next;
        }
    }
}

} // namespace SurfaceBlockPool
