#pragma once
// A 24-bit bottom-up BMP file of the pixels (0xRRGGBB, rows from the top), as its bytes: the
// picture pairs and pictures the tests write.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline std::string MakeBmp24(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    const int rowBytes = (width * 3 + 3) & ~3;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(rowBytes * height);
    std::string out = "BM";
    out.reserve(54 + dataBytes);
    auto put = [&out](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            out.push_back(static_cast<char>(v >> (8 * i)));
    };
    for (const std::uint32_t field : {54 + dataBytes, 0u, 54u, 40u})
        put(field, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    for (const std::uint32_t field : {0u, dataBytes, 2835u, 2835u, 0u, 0u})
        put(field, 4);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x)
            put(pixels[static_cast<std::size_t>(y * width + x)], 3);
        out.append(static_cast<std::size_t>(rowBytes - width * 3), '\0');
    }
    return out;
}
