#pragma once
// The bytes the C heap has handed out and not taken back (the sanitizer's count in the
// sanitized build, where freed blocks wait in its quarantine), for tests that something gives
// its memory back. Allocations the small-block pool serves are not in it.
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count (its header is not installed with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();

inline std::size_t HeapBytesInUse() { return __sanitizer_get_current_allocated_bytes(); }
#else
#include <malloc.h>

inline std::size_t HeapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
#endif
