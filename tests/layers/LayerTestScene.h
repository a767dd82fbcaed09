#pragma once
// A scene for the layer suites: a 640 x 480 screen size, the dirty-tile map and a draw target
// of that size, installed for one test and removed after it (the frame time a test sets is
// given back after it); plus a BMP writer for pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/services/FrameTime.h"
#include "foundation/services/ScreenSize.h"
#include "graphics/surface/CurrentDrawTarget.h"
#include "graphics/surface/DIBSurface32.h"
#include "layers/tiles/QDirtyTileMap.h"

class LayerScene : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_OldSize = GetScreenSize();
        m_OldFrameTime = GetFrameTime();
        SetScreenSize({kWidth, kHeight});
        m_Map.Resize(kWidth, kHeight);
        m_OldMap = SetDirtyTileMap(&m_Map);
        m_Target.GetImpl()->CreateAndClear(kWidth, kHeight);
        m_OldTarget = SetCurrentDrawTarget(&m_Target);
    }
    void TearDown() override
    {
        SetCurrentDrawTarget(m_OldTarget);
        SetDirtyTileMap(m_OldMap);
        SetScreenSize(m_OldSize);
        SetFrameTime(m_OldFrameTime);
    }
    std::uint32_t Pixel(int x, int y) const { return m_Target.GetImpl()->GetLine(y)[x] & 0xFFFFFF; }
    void FillTarget(std::uint32_t color) { m_Target.GetImpl()->Clear(color, nullptr); }

    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    QDirtyTileMap m_Map;
    CDIBSurface32 m_Target;

private:
    QScreenSize m_OldSize;
    int m_OldFrameTime = 0;  // a test may set its own; it is given back
    QDirtyTileMap* m_OldMap = nullptr;
    CDIBSurface32* m_OldTarget = nullptr;
};

// A 24-bit BMP of w x h whose pixel (x, y) is color(x, y) (0xRRGGBB).
inline std::string BmpBytes(int w, int h, const std::function<std::uint32_t(int, int)>& color)
{
    const int rowBytes = (w * 3 + 3) & ~3;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(rowBytes * h);
    std::string bytes;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&](std::uint16_t v) {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>(v >> 8);
    };
    bytes += "BM";
    put32(54 + imageSize);
    put32(0);
    put32(54);
    put32(40);
    put32(static_cast<std::uint32_t>(w));
    put32(static_cast<std::uint32_t>(h));
    put16(1);
    put16(24);
    put32(0);
    put32(imageSize);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    for (int y = h - 1; y >= 0; --y) {
        int written = 0;
        for (int x = 0; x < w; ++x, written += 3) {
            const std::uint32_t c = color(x, y);
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>((c >> 8) & 0xFF);
            bytes += static_cast<char>((c >> 16) & 0xFF);
        }
        for (; written < rowBytes; ++written)
            bytes += '\0';
    }
    return bytes;
}
