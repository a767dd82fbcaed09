// The host decoders at the seam: BMP layout checks, SDL2_image from memory, plug-in DIBs
// and plug-in library names.
#include "platform/fs/HostPath.h"
#include "platform/picture/PictureClaims.h"
#include "platform/picture/PictureDecoder.h"
#include "platform/picture/PictureEncoder.h"
#include "platform/picture/PicturePluginLibrary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put(Bytes& out, std::size_t at, std::uint32_t v, int bytes = 4)
{
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A BMP with a 40-byte header: sides, bit count, compression, colours used, bits offset and
// total length as given; the rest zero.
Bytes Bmp(std::int32_t width, std::int32_t height, int bitCount, std::uint32_t compression, std::uint32_t colorsUsed,
          std::uint32_t bitsOffset, std::size_t length)
{
    Bytes out(length, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put(out, 2, static_cast<std::uint32_t>(length));
    Put(out, 10, bitsOffset);
    Put(out, 14, 40);
    Put(out, 18, static_cast<std::uint32_t>(width));
    Put(out, 22, static_cast<std::uint32_t>(height));
    Put(out, 26, 1, 2);
    Put(out, 28, static_cast<std::uint32_t>(bitCount), 2);
    Put(out, 30, compression);
    Put(out, 46, colorsUsed);
    return out;
}

TEST(BmpLayout, HeadersTableAndBitsMustLieInsideTheFile)
{
    struct Case {
        const char* what;
        Bytes file;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"24-bit 3x2, rows padded to 12 bytes", Bmp(3, 2, 24, 0, 0, 54, 54 + 24), true},
        {"one byte short of the last row", Bmp(3, 2, 24, 0, 0, 54, 54 + 23), false},
        {"top-down", Bmp(3, -2, 24, 0, 0, 54, 54 + 24), true},
        {"8-bit with its full table", Bmp(1, 1, 8, 0, 0, 54 + 1024, 54 + 1024 + 4), true},
        {"8-bit table cut by the file's end", Bmp(1, 1, 8, 0, 0, 54 + 8, 54 + 8 + 4), false},
        {"8-bit with two colours used", Bmp(1, 1, 8, 0, 2, 54 + 8, 54 + 8 + 4), true},
        {"more than 256 colours", Bmp(1, 1, 8, 0, 257, 54 + 1028, 54 + 1028 + 4), false},
        {"bits offset inside the header", Bmp(1, 1, 24, 0, 0, 20, 54 + 4), false},
        {"bits offset past the end", Bmp(1, 1, 24, 0, 0, 0x7FFFFFFF, 54 + 4), false},
        {"RLE8 stream", Bmp(4, 4, 8, 1, 1, 54 + 4, 54 + 4 + 2), true},
        {"RLE8 on 24 bits", Bmp(4, 4, 24, 1, 0, 54, 54 + 2), false},
        {"zero width", Bmp(0, 1, 24, 0, 0, 54, 54 + 4), false},
        {"huge height", Bmp(1, 0x7FFFFFFF, 24, 0, 0, 54, 54 + 4), false},
        {"lowest height", Bmp(1, INT32_MIN, 24, 0, 0, 54, 54 + 4), false},
        {"bit count 7", Bmp(1, 1, 7, 0, 0, 54, 54 + 4), false},
        {"embedded JPEG", Bmp(1, 1, 24, 4, 0, 54, 54 + 4), false},
        {"header size past the end", [] { Bytes b = Bmp(1, 1, 24, 0, 0, 54, 58); Put(b, 14, 4000); return b; }(), false},
        {"no BM", [] { Bytes b = Bmp(1, 1, 24, 0, 0, 54, 58); b[0] = 'X'; return b; }(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckBmpLayout(c.file.data(), c.file.size()), c.ok) << c.what;
}

TEST(BmpDecode, PaletteAndTopDownPicturesComeOutTopDownInArgb)
{
    // 2x2, 8 bits, two colours; bottom-up rows.
    Bytes file = Bmp(2, 2, 8, 0, 2, 54 + 8, 54 + 8 + 8);
    const std::uint8_t table[] = {0x30, 0x20, 0x10, 0, 0xC0, 0xB0, 0xA0, 0};
    std::memcpy(&file[54], table, sizeof table);
    file[62] = 1;      // bottom row: 1 0
    file[66 + 1] = 1;  // top row: 0 1
    QDecodedPicture picture;
    ASSERT_TRUE(DecodeBmpPicture(file.data(), file.size(), picture));
    ASSERT_EQ(picture.width, 2);
    ASSERT_EQ(picture.height, 2);
    std::vector<std::uint32_t> rgb;
    for (const std::uint32_t p : picture.pixels)
        rgb.push_back(p & 0xFFFFFF);
    EXPECT_EQ(rgb, (std::vector<std::uint32_t>{0x102030, 0xA0B0C0, 0xA0B0C0, 0x102030}));

    const Bytes cut(file.begin(), file.begin() + 60);
    EXPECT_FALSE(DecodeBmpPicture(cut.data(), cut.size(), picture));
}

TEST(BmpDecode, SixteenBitThirtyTwoBitAndRunLengthPictures)
{
    struct Case {
        const char* what;
        Bytes file;
        std::vector<std::uint32_t> rgb;  // top-down
    };
    // 2x1, 16 bits 5-5-5: pure red, pure blue.
    Bytes sixteen = Bmp(2, 1, 16, 0, 0, 54, 54 + 4);
    Put(sixteen, 54, 0x7C00, 2);
    Put(sixteen, 56, 0x001F, 2);
    // 1x2, 32 bits: alpha bytes are whatever the file holds.
    Bytes thirtyTwo = Bmp(1, 2, 32, 0, 0, 54, 54 + 8);
    Put(thirtyTwo, 54, 0x7F0000FF);  // bottom row
    Put(thirtyTwo, 58, 0x0000FF00);  // top row
    // 2x2 RLE8 with two colours: bottom row "two of colour 1", top row "two of colour 0".
    Bytes rle = Bmp(2, 2, 8, 1, 2, 54 + 8, 54 + 8 + 8);
    const std::uint8_t table[] = {0x30, 0x20, 0x10, 0, 0xC0, 0xB0, 0xA0, 0};
    std::memcpy(&rle[54], table, sizeof table);
    const std::uint8_t stream[] = {2, 1, 0, 0, 2, 0, 0, 1};
    std::memcpy(&rle[62], stream, sizeof stream);
    const std::vector<Case> cases = {
        {"16 bits", sixteen, {0xF80000, 0x0000F8}},
        {"32 bits", thirtyTwo, {0x00FF00, 0x0000FF}},
        {"RLE8", rle, {0x102030, 0x102030, 0xA0B0C0, 0xA0B0C0}},
    };
    for (const Case& c : cases) {
        QDecodedPicture picture;
        ASSERT_TRUE(DecodeBmpPicture(c.file.data(), c.file.size(), picture)) << c.what;
        std::vector<std::uint32_t> rgb;
        for (const std::uint32_t p : picture.pixels)
            rgb.push_back(p & 0xF8F8F8);  // 5-bit channels widen differently between readers
        std::vector<std::uint32_t> want;
        for (const std::uint32_t p : c.rgb)
            want.push_back(p & 0xF8F8F8);
        EXPECT_EQ(rgb, want) << c.what;
    }
}

TEST(SystemDecode, PngRoundTripsAndGarbageIsRefused)
{
    QDecodedPicture picture{3, 2, {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C, 0xFF0D0E0F, 0xFF101112}};
    Bytes png;
    ASSERT_TRUE(EncodePicture(picture, QPictureFormat::Png, png));
    QDecodedPicture back;
    ASSERT_TRUE(DecodeSystemPicture(png.data(), png.size(), back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, picture.pixels);

    const Bytes cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    EXPECT_FALSE(DecodeSystemPicture(cut.data(), cut.size(), back));
    const Bytes garbage(300, 0x5A);
    EXPECT_FALSE(DecodeSystemPicture(garbage.data(), garbage.size(), back));
    EXPECT_FALSE(DecodeSystemPicture(nullptr, 0, back));
}

// A GIF of two colours whose image descriptor claims the given sides, with an LZW stream
// of a clear and an end code: decoders leave the rest of the picture at colour 0.
Bytes GifClaiming(std::uint32_t width, std::uint32_t height)
{
    Bytes out{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0x10, 0x20, 0x30, 0, 0, 0};
    const Bytes descriptor{',', 0, 0, 0, 0, static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
                           static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8), 0};
    out.insert(out.end(), descriptor.begin(), descriptor.end());
    const Bytes data{2, 1, 0x2C, 0, ';'};
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(PictureClaims, SidesMustBePaidForByTheFile)
{
    // 16 MiB of pixels come free, then 4096 bytes of pixels per byte of file.
    EXPECT_TRUE(FitsPictureFile(2048, 2048, 0));
    EXPECT_FALSE(FitsPictureFile(2049, 2048, 0));
    EXPECT_TRUE(FitsPictureFile(4096, 4096, 12288));
    EXPECT_FALSE(FitsPictureFile(4097, 4096, 12288));
    EXPECT_FALSE(FitsPictureFile(0xFFFFFFFFu, 0xFFFFFFFFu, 1u << 30));

    QDecodedPicture small{2, 1, {0xFF102030, 0xFF405060}};
    Bytes png, jpeg;
    ASSERT_TRUE(EncodePicture(small, QPictureFormat::Png, png));
    ASSERT_TRUE(EncodePicture(small, QPictureFormat::Jpeg, jpeg));
    const Bytes gif = GifClaiming(3000, 4000);
    struct Case {
        const char* what;
        Bytes file;
        std::uint32_t width, height;
    };
    const std::vector<Case> cases = {
        {"PNG", png, 2, 1},
        {"JPEG", jpeg, 2, 1},
        {"GIF, the image larger than its screen", gif, 3000, 4000},
    };
    for (const Case& c : cases) {
        std::uint32_t width = 0, height = 0;
        ASSERT_TRUE(ReadClaimedSides(c.file.data(), c.file.size(), width, height)) << c.what;
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(height, c.height) << c.what;
    }
    std::uint32_t width = 0, height = 0;
    const Bytes pnm{'P', '6', ' ', '1', ' ', '1', ' ', '2', '5', '5', '\n', 1, 2, 3};
    EXPECT_FALSE(ReadClaimedSides(pnm.data(), pnm.size(), width, height));
    EXPECT_FALSE(ReadClaimedSides(png.data(), 20, width, height));
}

TEST(PictureClaims, DecodersRefuseWhatAFewBytesClaim)
{
    QDecodedPicture picture;
    // 46 MiB of pixels from 34 bytes, which the decoder would allocate.
    const Bytes big = GifClaiming(3000, 4000);
    EXPECT_FALSE(DecodeSystemPicture(big.data(), big.size(), picture));
    const Bytes modest = GifClaiming(30, 40);
    ASSERT_TRUE(DecodeSystemPicture(modest.data(), modest.size(), picture));
    EXPECT_EQ(picture.width, 30);
    EXPECT_EQ(picture.height, 40);
    // Formats whose sides are not read first are left to the other decoders.
    const Bytes pnm{'P', '6', ' ', '1', ' ', '1', ' ', '2', '5', '5', '\n', 1, 2, 3};
    EXPECT_FALSE(DecodeSystemPicture(pnm.data(), pnm.size(), picture));

    // Run-length bits may be short, but two bytes do not pay for 30000 x 30000.
    EXPECT_FALSE(CheckBmpLayout(Bmp(30000, 30000, 8, 1, 1, 54 + 4, 54 + 4 + 2).data(), 54 + 4 + 2));
    EXPECT_TRUE(CheckBmpLayout(Bmp(640, 480, 8, 1, 1, 54 + 4, 54 + 4 + 2).data(), 54 + 4 + 2));
}

TEST(PluginDib, SaneHeadersDecodeOthersAreRefused)
{
    // 1x1, 32 bits, bottom-up.
    QPluginBitmapInfoHeader header{};
    header.biSize = 40;
    header.biWidth = 1;
    header.biHeight = 1;
    header.biPlanes = 1;
    header.biBitCount = 32;
    const std::uint32_t bits = 0x00123456;
    QDecodedPicture picture;
    ASSERT_TRUE(DecodePluginDib(&header, &bits, picture));
    EXPECT_EQ(picture.pixels.at(0) & 0xFFFFFF, 0x123456u);
    header.biSize = 4096;
    EXPECT_FALSE(DecodePluginDib(&header, &bits, picture));
    header.biSize = 40;
    header.biWidth = 100000;
    EXPECT_FALSE(DecodePluginDib(&header, &bits, picture));
    EXPECT_FALSE(DecodePluginDib(nullptr, &bits, picture));
}

TEST(PluginLibrary, SuffixesAreOneToEightLettersOrDigits)
{
    for (const char* good : {"a", "png", "Q2", "abcdefgh", "12345678"})
        EXPECT_TRUE(IsPluginSuffixAllowed(good)) << good;
    for (const char* bad : {"", "abcdefghi", "a b", "a.b", "a/b", "a\\b", "\xE3\x81\x82", "a\x80", "-x"})
        EXPECT_FALSE(IsPluginSuffixAllowed(bad)) << bad;
}

TEST(PluginLibrary, ALibraryWithoutAllThreeEntryPointsOrNoLibraryIsRefused)
{
    std::string engine;
    ASSERT_TRUE(HostToEnginePath(QLS_TEST_INCOMPLETE_PLUGIN, engine));
    CPicturePluginLibrary library;
    EXPECT_FALSE(library.Open(engine));
    EXPECT_FALSE(library.IsOpen());
    EXPECT_FALSE(library.Open("Z:\\nowhere\\ifpng.spi"));
    EXPECT_EQ(library.m_GetPicture, nullptr);
}

} // namespace
