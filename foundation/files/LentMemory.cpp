// The registry of blocks lent under memory names.
#include "foundation/files/LentMemory.h"

#include <cinttypes>
#include <cstdio>
#include <map>
#include <mutex>

namespace {

// Guards the map returned by Blocks() in every function below.
std::mutex g_Lock;
std::map<std::uint64_t, std::size_t>& Blocks()
{
    // The map is a function-local static, so it is built on first use. It holds at most one entry
    // per address.
    static std::map<std::uint64_t, std::size_t> blocks;  // address -> lent size
    return blocks;
}

std::uint64_t AddressOf(const void* block)
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(block));
}

} // namespace

std::string MakeMemoryName(const void* block, std::size_t size)
{
    char name[48];
    // Example: a block at 0x1000 of 256 bytes is named "!1000,100". At most 35 characters are
    // needed, so 48 is enough.
    std::snprintf(name, sizeof name, "!%" PRIx64 ",%" PRIx64, AddressOf(block), static_cast<std::uint64_t>(size));
    return name;
}

std::string LendMemoryBlock(const void* block, std::size_t size)
{
    {
        std::lock_guard lock(g_Lock);
        // Lending an address that is already lent overwrites its size.
        Blocks()[AddressOf(block)] = size;
    }
    return MakeMemoryName(block, size);
}

void ReturnMemoryBlock(const void* block)
{
    std::lock_guard lock(g_Lock);
    Blocks().erase(AddressOf(block));
}

const std::uint8_t* FindLentMemoryBlock(std::uint64_t address, std::uint64_t size)
{
    std::lock_guard lock(g_Lock);
    auto it = Blocks().find(address);
    // Only a block's exact start address matches, not an address inside it. A name may ask for
    // fewer bytes than were lent, but never more.
    if (it == Blocks().end() || size > it->second)
        return nullptr;
    return reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(address));
}
