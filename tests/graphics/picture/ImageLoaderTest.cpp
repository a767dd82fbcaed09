// The image loader on its own: the direct BMP copy's refusals, the palette it builds, and a
// decoded picture's drawing, which stops at the thread's end.
#include "foundation/files/DataFile.h"
#include "graphics/picture/ImageLoader.h"
#include "platform/fs/HostPath.h"
#include "platform/picture/DecodedPicture.h"
#include "support/ScopedThreadEndCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

std::string Fixture(const char* name)
{
    std::string engine;
    HostToEnginePath((std::filesystem::path(QLS_TEST_FIXTURES) / name).string(), engine);
    return engine;
}

TEST(ImageLoader, PaletteBmpIsNotCopiedDirectlyAndGivesItsColoursAfterTheStaticOnes)
{
    CDataFile file;
    ASSERT_EQ(file.Read(Fixture("palette8.bmp")), 0);
    CImageLoader loader;
    ASSERT_EQ(loader.Load(&file), 0);
    std::uint32_t pixels[4] = {};
    EXPECT_EQ(loader.CopyBits(pixels, 8), 3);  // 8 bits: not a direct copy

    QPaletteEntry entries[256];
    ASSERT_EQ(loader.BuildPalette(entries), 0);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(entries[i].peRed, i);
        EXPECT_EQ(entries[i].peFlags, 2);
        EXPECT_EQ(entries[246 + i].peRed, 255 - i);
        EXPECT_EQ(entries[246 + i].peFlags, 2);
    }
    EXPECT_EQ(entries[10].peRed, 0x10);
    EXPECT_EQ(entries[10].peGreen, 0x20);
    EXPECT_EQ(entries[10].peBlue, 0x30);
    EXPECT_EQ(entries[10].peFlags, 5);
    EXPECT_EQ(entries[11].peRed, 0xA0);
    // The 236 entries an 8-bit picture asks for reach past this small file: the rest is zero.
    for (int i = 14; i < 246; ++i)
        EXPECT_EQ(entries[i].peFlags, 0) << i;
}

TEST(ImageLoader, NothingLoadedRefusesEverything)
{
    CImageLoader loader;
    int width = 0, height = 0;
    QPaletteEntry entries[256];
    std::uint32_t pixel = 0;
    EXPECT_EQ(loader.GetSize(&width, &height), 1);
    EXPECT_EQ(loader.CopyBits(&pixel, 4), 1);
    EXPECT_EQ(loader.BuildPalette(entries), 1);
    EXPECT_EQ(loader.Render(nullptr), 1);
    CDataFile empty;
    EXPECT_EQ(loader.Load(&empty), 1);
}

TEST(ImageLoader, ADecodedPictureIsDrawnAskingTheThreadsEndEveryStride)
{
    // 2048 x 2048 pixels, 16 MB: a look after each 4 MB of rows, none after the last.
    constexpr int kSide = 2048;
    QDecodedPicture picture;
    picture.width = picture.height = kSide;
    picture.pixels.assign(static_cast<std::size_t>(kSide) * kSide, 0xFF123456u);
    const auto row = [](const std::vector<std::uint32_t>& pixels, int y) {
        return std::vector<std::uint32_t>(pixels.begin() + static_cast<std::ptrdiff_t>(y) * kSide,
                                          pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * kSide);
    };
    const std::vector<std::uint32_t> drawn(kSide, 0xFF123456u), empty(kSide, 0u);
    const struct {
        int endFromLook;  // 0: never ending
        bool whole;
        int looks;
    } cases[] = {
        {0, true, 3},
        {1, false, 1},  // the first 4 MB of rows, no more
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endFromLook);
        std::vector<std::uint32_t> pixels(picture.pixels.size(), 0u);
        CSurfaceDC dc(pixels.data(), kSide, kSide);
        CScopedThreadEndCheck check(c.endFromLook);
        EXPECT_EQ(DrawDecodedPicture(picture, &dc), c.whole);
        EXPECT_EQ(check.Looks(), c.looks);
        EXPECT_EQ(row(pixels, 0), drawn);
        EXPECT_EQ(row(pixels, kSide - 1), c.whole ? drawn : empty);
    }
}

} // namespace
