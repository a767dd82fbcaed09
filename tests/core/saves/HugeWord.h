#pragma once
// Damaging a save file one word at a time: the word at a byte offset set to the largest
// positive 32-bit value, as a hostile or broken file might hold it.
#include <cstddef>
#include <string>

// saved with its little-endian word at byte offset at (a multiple of 4 inside it) made 0x7FFFFFFF.
inline std::string WithHugeWordAt(const std::string& saved, std::size_t at)
{
    std::string damaged = saved;
    for (int i = 0; i < 4; ++i)
        damaged[at + i] = static_cast<char>(0x7FFFFFFFu >> (8 * i));
    return damaged;
}
