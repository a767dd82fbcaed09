#pragma once
// One element of a "$" variable: its bytes inside the element's 16 bytes for up to 15 of them,
// else in a block of their own. A variable may hold a million elements, mostly empty or short:
// here each costs 16 bytes, twice a save file's 8 for an empty one (a std::string costs 32).
#include <cstddef>
#include <cstdint>
#include <string_view>

class QVarText {
public:
    static constexpr std::size_t kInlineBytes = 15;

    QVarText() noexcept { m_Bytes[kTagByte] = kInlineBytes; }
    explicit QVarText(std::string_view text) : QVarText() { assign(text); }
    QVarText(const QVarText& other) : QVarText() { assign(other.view()); }
    QVarText(QVarText&& other) noexcept;
    QVarText& operator=(const QVarText& other)
    {
        assign(other.view());
        return *this;
    }
    QVarText& operator=(QVarText&& other) noexcept;
    ~QVarText() { Release(); }

    // text may lie inside this element.
    void assign(std::string_view text);
    std::string_view view() const;
    std::size_t size() const { return view().size(); }
    bool empty() const { return size() == 0; }

    friend bool operator==(const QVarText& a, const QVarText& b) { return a.view() == b.view(); }
    friend bool operator==(const QVarText& a, std::string_view b) { return a.view() == b; }

private:
    // Inline: the bytes, then at kTagByte 15 less their count. In a block: the block's address,
    // its size as 32 bits, and kHeapTag at kTagByte.
    static constexpr std::size_t kTagByte = 15;
    static constexpr unsigned char kHeapTag = 0xFF;

    bool InBlock() const { return m_Bytes[kTagByte] == kHeapTag; }
    char* Block() const;
    void Release();

    alignas(8) unsigned char m_Bytes[16] = {};
};
static_assert(sizeof(QVarText) == 16);
