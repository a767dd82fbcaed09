#pragma once
// A key device: two 256-byte key buffers, the current one filled by each GetKeyState, the
// other holding the previous frame. A key is pressed while its byte is non-zero, pushed when
// it is non-zero now and was zero in the previous frame.
#include <array>
#include <cstdint>

class CKeyStateBase {
public:
    CKeyStateBase() = default;
    virtual ~CKeyStateBase() = default;
    CKeyStateBase(const CKeyStateBase&) = delete;
    CKeyStateBase& operator=(const CKeyStateBase&) = delete;

    // Switches to the other buffer and fills it; 0 when read.
    virtual int GetKeyState() = 0;
    // Keys outside 0..255 are never pressed.
    virtual bool IsPress(int key);
    virtual bool IsPush(int key);
    // The current buffer (256 bytes).
    virtual const std::uint8_t* GetKeyData();

    static constexpr int kKeyCount = 256;

protected:
    using KeyBuffer = std::array<std::uint8_t, kKeyCount>;
    KeyBuffer& CurrentBuffer() { return m_Buffers[m_Index]; }
    KeyBuffer& PreviousBuffer() { return m_Buffers[m_Index ^ 1]; }
    void SwitchBuffer() { m_Index ^= 1; }
    static bool IsKey(int key) { return key >= 0 && key < kKeyCount; }

    int m_Index = 0;                   // 0 or 1: the current buffer
    std::array<KeyBuffer, 2> m_Buffers{};
};
