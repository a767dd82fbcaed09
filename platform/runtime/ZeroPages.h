#pragma once
// Memory mapped straight from the system for blocks that must start all zero. A page takes no
// memory until it is written (a read sees zeros, on most kernels without taking any). The C
// heap does not promise that: once it has freed a large block it serves blocks of that size
// from its own arena, where calloc clears, and so takes, every page that earlier blocks wrote.
#include <cstddef>

namespace ZeroPages {

std::size_t PageBytes() noexcept;
// A page-aligned block of bytes (a whole number of pages); null when the system refuses (or
// for 0 bytes).
void* Map(std::size_t bytes) noexcept;
// Gives back a block of Map with the same bytes; null is ignored.
void Unmap(void* block, std::size_t bytes) noexcept;
// Makes a block of Map all zero again, writing only the pages in memory that hold anything;
// the others read zero as they are, or are given back, and take no memory until written.
void Clear(void* block, std::size_t bytes) noexcept;

// For tests: stands in for the system's word on which pages of a range are in memory (as
// mincore: 0 with a flag per page, or -1 when it cannot say), so that a page written and then
// swapped out can be tried where the system has no swap. Null gives the system's back.
using ResidentPagesQuery = int (*)(void* start, std::size_t bytes, unsigned char* resident);
void SetResidentPagesQueryForTest(ResidentPagesQuery query) noexcept;

} // namespace ZeroPages
