#pragma once
// Four-byte keys of script variables: the first four bytes of the name, sigil
// included, zero-filled; ordered as a little-endian unsigned 32-bit number.
#include <cstdint>
#include <string_view>

constexpr std::uint32_t MakeVariableKey(std::string_view name)
{
    std::uint32_t key = 0;
    for (std::size_t i = 0; i < 4 && i < name.size(); ++i)
        key |= static_cast<std::uint32_t>(static_cast<unsigned char>(name[i])) << (8 * i);
    return key;
}
