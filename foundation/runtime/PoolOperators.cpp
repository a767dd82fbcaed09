// The global allocation operators on the small-block pool. Built only with
// QLS_SMALL_BLOCK_POOL (off under the sanitizers: pooled slots hide use-after-free).
#ifdef QLS_SMALL_BLOCK_POOL

#include <cstddef>
#include <new>

#include "foundation/runtime/SmallBlockPool.h"

namespace {

// Constant-initialised and never destroyed, so it serves static construction and exit.
constinit SmallBlockPool g_SmallBlockPool;

void* AllocateOrThrow(std::size_t size)
{
    void* block = g_SmallBlockPool.Allocate(size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

} // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return g_SmallBlockPool.Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return g_SmallBlockPool.Allocate(size); }
void operator delete(void* block) noexcept { g_SmallBlockPool.Release(block); }
void operator delete[](void* block) noexcept { g_SmallBlockPool.Release(block); }
void operator delete(void* block, std::size_t) noexcept { g_SmallBlockPool.Release(block); }
void operator delete[](void* block, std::size_t) noexcept { g_SmallBlockPool.Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { g_SmallBlockPool.Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { g_SmallBlockPool.Release(block); }

#endif
