/*
 * Holds one element's text in 16 bytes. Up to 15 bytes sit inline, and the tag byte holds 15 less
 * their count. Longer text goes in a heap block: its pointer and a 32-bit size fill the first
 * bytes, and kHeapTag sits in the tag byte. A move copies the raw 16 bytes and then sets the
 * source's tag to an empty inline text, so only one element frees the block.
 */
#include "script/scope/QVarText.h"

#include <cstring>
#include <stdexcept>

QVarText::QVarText(QVarText&& other) noexcept
{
    std::memcpy(m_Bytes, other.m_Bytes, sizeof m_Bytes);
    other.m_Bytes[kTagByte] = kInlineBytes;
}

QVarText& QVarText::operator=(QVarText&& other) noexcept
{
    if (this != &other) {
        Release();
        std::memcpy(m_Bytes, other.m_Bytes, sizeof m_Bytes);
        other.m_Bytes[kTagByte] = kInlineBytes;
    }
    return *this;
}

char* QVarText::Block() const
{
    char* block = nullptr;
    std::memcpy(&block, m_Bytes, sizeof block);
    return block;
}

void QVarText::Release()
{
    if (InBlock())
        delete[] Block();
    m_Bytes[kTagByte] = kInlineBytes;
}

std::string_view QVarText::view() const
{
    if (!InBlock())
        return {reinterpret_cast<const char*>(m_Bytes), kInlineBytes - m_Bytes[kTagByte]};
    std::uint32_t size = 0;
    std::memcpy(&size, m_Bytes + sizeof(char*), sizeof size);
    return {Block(), size};
}

void QVarText::assign(std::string_view text)
{
    if (text.size() <= kInlineBytes) {
        // Copied out first: the text may be this element's own block.
        unsigned char bytes[kInlineBytes] = {};
        if (!text.empty())
            std::memcpy(bytes, text.data(), text.size());
        Release();
        std::memcpy(m_Bytes, bytes, kInlineBytes);
        // A 3-byte text stores 12 here, and an empty one stores 15.
        m_Bytes[kTagByte] = static_cast<unsigned char>(kInlineBytes - text.size());
        return;
    }
    // The block's size is kept in 32 bits beside its pointer.
    if (text.size() > UINT32_MAX)
        throw std::length_error("QVarText");
    // The new block is filled before Release, because text may point into the old block.
    char* block = new char[text.size()];
    std::memcpy(block, text.data(), text.size());
    Release();
    const std::uint32_t size = static_cast<std::uint32_t>(text.size());
    std::memcpy(m_Bytes, &block, sizeof block);
    std::memcpy(m_Bytes + sizeof block, &size, sizeof size);
    m_Bytes[kTagByte] = kHeapTag;
}
