#pragma once
// A PNG of one colour and any sides for tests and benchmarks, written in a moment without the
// picture in memory: RGB rows, the first filtered "sub" and the others "up", so that after the
// first pixel every byte is 0, deflated as runs (one block of the fixed codes). A 16000 x 16000
// picture is about 3 MB.
#include <array>
#include <cstdint>
#include <string>

namespace plain_png {

class CBitWriter {
public:
    // count (up to 32) bits of value, the lowest first (deflate's extra bits).
    void Bits(std::uint32_t value, int count)
    {
        m_Bits |= static_cast<std::uint64_t>(value) << m_Count;
        m_Count += count;
        for (; m_Count >= 8; m_Count -= 8, m_Bits >>= 8)
            m_Out += static_cast<char>(m_Bits & 0xFF);
    }
    // A Huffman code of length bits, its highest bit first.
    void Code(std::uint32_t code, int length)
    {
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i)
            reversed |= ((code >> i) & 1) << (length - 1 - i);
        Bits(reversed, length);
    }
    std::string Finish()
    {
        if (m_Count > 0)
            m_Out += static_cast<char>(m_Bits & 0xFF);
        m_Bits = 0;
        m_Count = 0;
        return std::move(m_Out);
    }

private:
    std::string m_Out;
    std::uint64_t m_Bits = 0;
    int m_Count = 0;
};

inline void Literal(CBitWriter& bits, std::uint8_t byte)
{
    if (byte < 144)
        bits.Code(0x30u + byte, 8);
    else
        bits.Code(0x190u + (byte - 144u), 9);
}

// A copy of length (3 to 258) bytes from one byte back.
inline void CopyLast(CBitWriter& bits, std::uint32_t length)
{
    static constexpr std::uint16_t kBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr std::uint8_t kExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    int i = 28;
    while (kBase[i] > length)
        --i;
    const std::uint32_t symbol = 257u + static_cast<std::uint32_t>(i);
    if (symbol < 280)
        bits.Code(symbol - 256u, 7);
    else
        bits.Code(0xC0u + (symbol - 280u), 8);
    bits.Bits(length - kBase[i], kExtra[i]);
    bits.Code(0, 5);  // distance 1
}

// count zero bytes after a byte that was 0.
inline void ZeroRun(CBitWriter& bits, std::uint64_t count)
{
    for (; count >= 258; count -= 258)
        CopyLast(bits, 258);
    if (count >= 3)
        CopyLast(bits, static_cast<std::uint32_t>(count));
    else
        for (; count > 0; --count)
            Literal(bits, 0);
}

inline std::uint32_t Crc32(const std::string& bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t {};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes)
        crc = table[(crc ^ static_cast<std::uint8_t>(c)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

inline std::string BigEndian32(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

inline std::string Chunk(const std::string& type, const std::string& data)
{
    return BigEndian32(static_cast<std::uint32_t>(data.size())) + type + data + BigEndian32(Crc32(type + data));
}

// Adler-32 of the bytes so far, as the zlib stream ends with it.
struct CAdler {
    std::uint64_t a = 1, b = 0;
    void Byte(std::uint8_t byte)
    {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    void Zeros(std::uint64_t count) { b = (b + count % 65521 * a) % 65521; }
};

} // namespace plain_png

// The PNG file of width x height pixels of colour 0xRRGGBB.
inline std::string PlainPng(std::uint32_t width, std::uint32_t height, std::uint32_t color)
{
    using namespace plain_png;
    const std::uint8_t rgb[] = {static_cast<std::uint8_t>(color >> 16), static_cast<std::uint8_t>(color >> 8),
                                static_cast<std::uint8_t>(color)};
    const std::uint64_t rowZeros = std::uint64_t {width} * 3;
    CBitWriter bits;
    CAdler adler;
    bits.Bits(1, 1);  // the last block
    bits.Bits(1, 2);  // of the fixed codes
    // Row 0, "sub": the first pixel, then no difference. Each row after it, "up": no difference.
    Literal(bits, 1);
    adler.Byte(1);
    for (const std::uint8_t byte : rgb) {
        Literal(bits, byte);
        adler.Byte(byte);
    }
    std::uint64_t zeros = rowZeros - 3;
    for (std::uint32_t y = 1; y <= height; ++y) {
        // The run so far follows a 0 only when the row had one; else its first zero is a literal.
        if (zeros > 0) {
            if (y == 1) {
                Literal(bits, 0);
                ZeroRun(bits, zeros - 1);
            } else {
                ZeroRun(bits, zeros);
            }
            adler.Zeros(zeros);
        }
        if (y == height)
            break;
        Literal(bits, 2);
        adler.Byte(2);
        Literal(bits, 0);
        adler.Byte(0);
        zeros = rowZeros - 1;
    }
    bits.Code(0, 7);  // the end of the block
    std::string zlib = "\x78\x01" + bits.Finish();
    zlib += BigEndian32(static_cast<std::uint32_t>(adler.b << 16 | adler.a));
    const std::string header = BigEndian32(width) + BigEndian32(height) + std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", zlib) + Chunk("IEND", "");
}
