#pragma once
// Memory of small surfaces (pixels and row tables), kept after release in size classes
// for the next surface of a similar size. A page of text makes a picture per letter and
// frees them all when it goes; without the pool every letter paid the C heap, which trims
// itself after a page and faults the memory back in for the next one.
//
// Blocks up to kMaxPooledBytes are rounded up to a class (four classes per doubling, so at
// most a quarter is unused) and, when released, kept on their class's free list while the
// lists hold at most kMaxRetainedBytes; larger blocks go straight to the heap, or when zeroed
// to pages mapped from the system (platform/runtime/ZeroPages.h). Blocks are 16-byte aligned.
// Thread-safe. In the address-checked build a block's unused tail and a kept block are marked
// unreadable, so stray accesses are still reported.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace SurfaceBlockPool {

constexpr std::size_t kMaxPooledBytes = std::size_t {256} << 10;
constexpr std::size_t kMaxRetainedBytes = std::size_t {8} << 20;
// Large zeroed blocks given back are kept, while they map at most this together, for the next
// zeroed block of the same number of pages.
constexpr std::size_t kMaxRetainedMappedBytes = std::size_t {16} << 20;

// A block of at least bytes (0 counts as 1); null when the heap fails.
void* Take(std::size_t bytes) noexcept;
// The same, with every byte 0. A large block is mapped from the system, whatever the heap did
// before: its pages take memory only when drawn on, so a new black surface costs no clearing
// pass and no memory until then. A kept one is cleared only where it was written, so a
// surface remade and drawn whole again is not faulted in afresh each time.
void* TakeZeroed(std::size_t bytes) noexcept;
// Gives a block of Take or TakeZeroed back; null is ignored.
void Give(void* block) noexcept;

// The bytes the kept blocks hold (the mapped length of large zeroed ones), and (for tests)
// freeing them all.
std::size_t RetainedBytes() noexcept;
void Trim() noexcept;

} // namespace SurfaceBlockPool

struct SurfaceBlockDeleter {
    void operator()(std::uint8_t* block) const noexcept { SurfaceBlockPool::Give(block); }
};
using SurfaceBlock = std::unique_ptr<std::uint8_t[], SurfaceBlockDeleter>;
