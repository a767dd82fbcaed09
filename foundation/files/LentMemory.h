#pragma once
// The registry of memory blocks the engine lends to the file layer under "!%x,%x" names
// ("!" address "," size, lower-case hex). CDataFile::Read accepts a memory name only when it
// names the start of a block lent here and asks for no more than the lent size, so game data
// or a save can never make the engine read an arbitrary address.
#include <cstddef>
#include <cstdint>
#include <string>

// Registers a block and returns its memory name. Lending the same address again replaces
// the earlier entry. The block must stay alive until it is returned.
std::string LendMemoryBlock(const void* block, std::size_t size);
// Removes a block from the registry (unknown addresses are ignored).
void ReturnMemoryBlock(const void* block);
// The lent block starting at address when it holds at least size bytes; else null.
const std::uint8_t* FindLentMemoryBlock(std::uint64_t address, std::uint64_t size);
// The memory name of a block ("!" address "," size in lower-case hex).
std::string MakeMemoryName(const void* block, std::size_t size);

// Lends a block for the lifetime of the object.
class CLentMemoryBlock {
public:
    CLentMemoryBlock(const void* block, std::size_t size)
        : m_Block(block), m_Name(LendMemoryBlock(block, size)) {}
    ~CLentMemoryBlock() { ReturnMemoryBlock(m_Block); }
    CLentMemoryBlock(const CLentMemoryBlock&) = delete;
    CLentMemoryBlock& operator=(const CLentMemoryBlock&) = delete;

    const std::string& GetName() const { return m_Name; }

private:
    const void* m_Block;
    std::string m_Name;
};
