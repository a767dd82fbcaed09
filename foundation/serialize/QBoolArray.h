#pragma once
// A bit array stored as 32-bit words: bit i is bit (i mod 32) of word i / 32. The array
// always holds (size + 31) / 32 words and the bits at and above size are 0.
#include <cstdint>
#include <vector>

class QBoolArray {
public:
    QBoolArray() = default;

    // 0 empties the array; otherwise the size becomes n, new words are 0 and the bits at
    // and above n are cleared.
    void Resize(std::uint32_t n);
    void Clear();
    // A bit at or above the size is ignored (Set) or false (Get).
    void Set(std::uint32_t bit, bool value);
    bool Get(std::uint32_t bit) const;

    std::uint32_t GetSize() const { return m_Size; }
    const std::vector<std::uint32_t>& GetWords() const { return m_Words; }
    // Word access for the serializer; index below GetWords().size().
    void SetWord(std::size_t index, std::uint32_t word);

    // Words needed for n bits, without wrapping for n near 2^32.
    static std::uint64_t WordsFor(std::uint32_t n) { return (std::uint64_t{n} + 31) / 32; }

private:
    std::vector<std::uint32_t> m_Words;
    std::uint32_t m_Size = 0;
};
