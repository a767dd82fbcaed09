// The host decoders at the seam: BMP layout checks, SDL2_image and giflib from memory, plug-in DIBs
// and plug-in library names.
#include "platform/fs/HostPath.h"
#include "platform/picture/PictureClaims.h"
#include "platform/picture/PictureDecoder.h"
#include "platform/picture/PictureEncoder.h"
#include "platform/picture/PicturePluginLibrary.h"
#include "support/CraftedJpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes v into out at the given offset low byte first, taking 2 or 4 bytes; out must already hold
// at + bytes bytes, since it indexes without growing the vector. For example, Put(out, 26, 1, 2)
// stores 0x01 then 0x00.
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
    // Zero-filled to the full claimed length, so the colour table and pixel bits stay zero unless
    // a test writes them; length must be at least 50 because the last Put writes offsets 46 to 49.
    Bytes out(length, 0);
    out[0] = 'B';
    out[1] = 'M';
    // Offset 2 holds the file length, 10 the offset of the pixel bits, 14 the info header size, 18
    // and 22 the sides, 26 the planes, 28 the bit count, 30 the compression and 46 the colours
    // used.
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
    // Worked sizes: 3 pixels of 24 bits are 9 bytes, padded to 12 per row, so two rows end exactly
    // at 54 + 24 and one byte less is refused. For 8 bits, zero colours used means a full table of
    // 256 four-byte entries (1024 bytes), while two colours used need only 8 bytes. Compression 1
    // is RLE8 and fits only an 8-bit picture.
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
    // The case name goes into the failure message, so a failing row names itself.
    for (const Case& c : cases)
        EXPECT_EQ(CheckBmpLayout(c.file.data(), c.file.size()), c.ok) << c.what;
}

TEST(BmpDecode, PaletteAndTopDownPicturesComeOutTopDownInArgb)
{
    // 2x2, 8 bits, two colours; bottom-up rows.
    Bytes file = Bmp(2, 2, 8, 0, 2, 54 + 8, 54 + 8 + 8);
    // Each entry is blue, green, red, then a zero byte, so entry 0 reads as 0x102030 and entry 1
    // as 0xA0B0C0.
    const std::uint8_t table[] = {0x30, 0x20, 0x10, 0, 0xC0, 0xB0, 0xA0, 0};
    std::memcpy(&file[54], table, sizeof table);
    file[62] = 1;      // bottom row: 1 0
    file[66 + 1] = 1;  // top row: 0 1
    QDecodedPicture picture;
    ASSERT_TRUE(DecodeBmpPicture(file.data(), file.size(), picture));
    ASSERT_EQ(picture.width, 2);
    ASSERT_EQ(picture.height, 2);
    std::vector<std::uint32_t> rgb;
    // Alpha is dropped before comparing, so the test does not depend on what the decoder puts
    // there. Each 2-pixel row is padded to 4 bytes, so the bottom row starts at 62 and the top row
    // at 66, and top-down output gives 0 1 then 1 0.
    for (const std::uint32_t p : picture.pixels)
        rgb.push_back(p & 0xFFFFFF);
    EXPECT_EQ(rgb, (std::vector<std::uint32_t>{0x102030, 0xA0B0C0, 0xA0B0C0, 0x102030}));

    // Sixty bytes end inside the colour table, which runs from 54 to 62, so decoding must fail
    // instead of reading past the end.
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
    // In 5-5-5, bits 10 to 14 are red and bits 0 to 4 blue, so 0x7C00 is full red and 0x001F full
    // blue; two 2-byte pixels fill a 4-byte row with no padding.
    Put(sixteen, 54, 0x7C00, 2);
    Put(sixteen, 56, 0x001F, 2);
    // 1x2, 32 bits: alpha bytes are whatever the file holds.
    Bytes thirtyTwo = Bmp(1, 2, 32, 0, 0, 54, 54 + 8);
    // Each pixel is read low byte first as blue, green, red, alpha, so 0x7F0000FF is blue and
    // 0x0000FF00 is green; bottom-up storage puts green first in the output.
    Put(thirtyTwo, 54, 0x7F0000FF);  // bottom row
    Put(thirtyTwo, 58, 0x0000FF00);  // top row
    // 2x2 RLE8 with two colours: bottom row "two of colour 1", top row "two of colour 0".
    Bytes rle = Bmp(2, 2, 8, 1, 2, 54 + 8, 54 + 8 + 8);
    const std::uint8_t table[] = {0x30, 0x20, 0x10, 0, 0xC0, 0xB0, 0xA0, 0};
    std::memcpy(&rle[54], table, sizeof table);
    // Read in pairs, the stream is a run of two of colour 1, an end of line, a run of two of
    // colour 0, and an end of picture, so the bottom row is 0xA0B0C0 and the top row 0x102030.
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
        // The expected values are masked the same way, so a full 5-bit channel compares equal
        // whether a reader widens it to 0xF8 or 0xFF.
        std::vector<std::uint32_t> want;
        for (const std::uint32_t p : c.rgb)
            want.push_back(p & 0xF8F8F8);
        EXPECT_EQ(rgb, want) << c.what;
    }
}

TEST(SystemDecode, PngRoundTripsAndGarbageIsRefused)
{
    // Every alpha is 0xFF and PNG is lossless, so the round trip must return the pixels exactly,
    // alpha included.
    QDecodedPicture picture{3, 2, {0xFF010203, 0xFF040506, 0xFF070809, 0xFF0A0B0C, 0xFF0D0E0F, 0xFF101112}};
    Bytes png;
    ASSERT_TRUE(EncodePicture(picture, QPictureFormat::Png, png));
    QDecodedPicture back;
    ASSERT_TRUE(DecodeSystemPicture(png.data(), png.size(), back));
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, picture.pixels);

    // Half a PNG lacks its later chunks, so the decoder must report failure rather than hand back
    // part of a picture.
    const Bytes cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    EXPECT_FALSE(DecodeSystemPicture(cut.data(), cut.size(), back));
    const Bytes garbage(300, 0x5A);
    EXPECT_FALSE(DecodeSystemPicture(garbage.data(), garbage.size(), back));
    // A null pointer with zero length must be refused as well.
    EXPECT_FALSE(DecodeSystemPicture(nullptr, 0, back));
}

// A GIF of two colours whose image descriptor claims the given sides, with an LZW stream
// of a clear and an end code: decoders leave the rest of the picture at colour 0.
Bytes GifClaiming(std::uint32_t width, std::uint32_t height)
{
    Bytes out{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0x10, 0x20, 0x30, 0, 0, 0};
    // The sides are stored as 16-bit little-endian values after a zero left and top offset, so
    // only their low 16 bits reach the file.
    const Bytes descriptor{',', 0, 0, 0, 0, static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
                           static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8), 0};
    out.insert(out.end(), descriptor.begin(), descriptor.end());
    // The file ends with ';', the GIF trailer.
    const Bytes data{2, 1, 0x2C, 0, ';'};
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

TEST(PictureClaims, SidesMustBePaidForByTheFile)
{
    // 16 MiB of pixels come free, then 4096 bytes of pixels per byte of file.
    EXPECT_TRUE(FitsPictureFile(2048, 2048, 0));
    EXPECT_FALSE(FitsPictureFile(2049, 2048, 0));
    // 16 MiB pays for 2048 x 2048 pixels at 4 bytes each. 4096 x 4096 x 4 is 64 MiB, which is 48
    // MiB over the free amount, and 48 MiB / 4096 = 12288 file bytes, so one more column tips it
    // over.
    EXPECT_TRUE(FitsPictureFile(4096, 4096, 12288));
    EXPECT_FALSE(FitsPictureFile(4097, 4096, 12288));
    // At these sides the pixel bytes come to about 2^66, far past what a 1 GiB file pays for, and
    // the check must still refuse them.
    EXPECT_FALSE(FitsPictureFile(0xFFFFFFFFu, 0xFFFFFFFFu, 1u << 30));

    QDecodedPicture small{2, 1, {0xFF102030, 0xFF405060}};
    Bytes png, jpeg;
    ASSERT_TRUE(EncodePicture(small, QPictureFormat::Png, png));
    ASSERT_TRUE(EncodePicture(small, QPictureFormat::Jpeg, jpeg));
    // The sides are read from the image descriptor, not the screen, so 3000 x 4000 is reported
    // even though the screen is smaller.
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
    // The first 20 bytes end before the PNG width and height, which lie at bytes 16 to 23 in the
    // IHDR chunk.
    EXPECT_FALSE(ReadClaimedSides(png.data(), 20, width, height));
}

TEST(PictureClaims, DecodersRefuseWhatAFewBytesClaim)
{
    QDecodedPicture picture;
    // 46 MiB of pixels from 34 bytes, which the decoder would allocate.
    const Bytes big = GifClaiming(3000, 4000);
    // 3000 x 4000 x 4 bytes is 48,000,000, well above the free 16 MiB, while the file's few bytes
    // pay for almost nothing more.
    EXPECT_FALSE(DecodeSystemPicture(big.data(), big.size(), picture));
    const Bytes modest = GifClaiming(30, 40);
    // 30 x 40 x 4 is 4800 bytes, within the free amount, and the result takes the image's sides
    // rather than the screen's.
    ASSERT_TRUE(DecodeSystemPicture(modest.data(), modest.size(), picture));
    EXPECT_EQ(picture.width, 30);
    EXPECT_EQ(picture.height, 40);
    // Formats whose sides are not read first are left to the other decoders.
    const Bytes pnm{'P', '6', ' ', '1', ' ', '1', ' ', '2', '5', '5', '\n', 1, 2, 3};
    EXPECT_FALSE(DecodeSystemPicture(pnm.data(), pnm.size(), picture));

    // Run-length bits may be short, but two bytes do not pay for 30000 x 30000.
    EXPECT_FALSE(CheckBmpLayout(Bmp(30000, 30000, 8, 1, 1, 54 + 4, 54 + 4 + 2).data(), 54 + 4 + 2));
    // 640 x 480 x 4 is 1,228,800 bytes, under the free 16 MiB, so it passes even though two bytes
    // of stream pay for nothing more.
    EXPECT_TRUE(CheckBmpLayout(Bmp(640, 480, 8, 1, 1, 54 + 4, 54 + 4 + 2).data(), 54 + 4 + 2));
}

// The decoder walks every block once per scan, whatever the scan holds: a progressive JPEG of
// 1,500 scans of one end-of-band run each, claiming 16000 x 16000, froze the player for 44 s.
// More scans than the bound are damage. The count must not take what lies around real scans for
// scans (a count too high refuses real photos), nor step over scans (one too low lets the file
// through): stuffed bytes and restart markers in scan data, marker-like bytes in metadata,
// pictures stored after the end marker.
TEST(JpegScans, MoreThanTheBoundAreRefusedAndOnlyScansCount)
{
    // Builds a crafted JPEG with the given scan count, defaulting to 8 x 8 so the pixels are cheap
    // and only the scan count matters.
    const auto jpeg = [](int scans, int width = 8, int height = 8) {
        CraftedJpeg j;
        j.scans = scans;
        j.width = width;
        j.height = height;
        return j;
    };
    // 1023 blocks: each end-of-band run ends in nine 1 bits, so every scan holds a stuffed 0xFF.
    const auto stuffed = [&](int scans) { return jpeg(scans, 8 * 1023, 8); };
    // A 64 x 64 picture with a restart interval of 1 puts restart markers through every scan, and
    // the counter must not take them for scans.
    const auto restarts = [&](int scans) {
        CraftedJpeg j = jpeg(scans, 64, 64);
        j.restartInterval = 1;
        return j;
    };
    // Without a DC scan, the AC scans alone must still be counted past the bound.
    CraftedJpeg acOnly = jpeg(kMaxJpegScans + 1);
    acOnly.dcScan = false;
    // 600 start-of-scan byte patterns inside a comment segment would push the count far past ten
    // unless segments are skipped by their length.
    CraftedJpeg markerBytes = jpeg(10);
    for (int i = 0; i < 600; ++i)
        markerBytes.comment.insert(markerBytes.comment.end(), {0xFF, 0xDA, 0x00, 0x08});
    CraftedJpeg preview = jpeg(10);
    // A 300-scan picture after the end marker must not add to the count of the first picture.
    preview.trailer = jpeg(300).Bytes();

    struct Case {
        const char* what;
        CraftedJpeg file;
        std::uint32_t scans;
        bool decodes;
    };
    const std::vector<Case> cases = {
        {"one scan", jpeg(1), 1, true},
        {"ten scans, as a progressive encoder writes", jpeg(10), 10, true},
        {"the bound", jpeg(kMaxJpegScans), kMaxJpegScans, true},
        {"one past the bound", jpeg(kMaxJpegScans + 1), kMaxJpegScans + 1, false},
        {"1500 scans", jpeg(1500), 1500, false},
        {"one past the bound, AC scans only", acOnly, kMaxJpegScans + 1, false},
        {"ten scans holding stuffed bytes", stuffed(10), 10, true},
        {"one past the bound, stuffed bytes in every scan", stuffed(kMaxJpegScans + 1), kMaxJpegScans + 1, false},
        {"ten scans, a restart marker after every block", restarts(10), 10, true},
        {"one past the bound, a restart marker after every block", restarts(kMaxJpegScans + 1), kMaxJpegScans + 1,
         false},
        {"ten scans, a comment full of start-of-scan bytes", markerBytes, 10, true},
        {"ten scans, a picture of 300 scans after the end", preview, 10, true},
    };
    // Each case checks the count and the decode result. When the file decodes, the sides must be
    // those the crafted file declares.
    for (const Case& c : cases) {
        const Bytes file = c.file.Bytes();
        EXPECT_EQ(CountJpegScans(file.data(), file.size()), c.scans) << c.what;
        QDecodedPicture picture;
        ASSERT_EQ(DecodeSystemPicture(file.data(), file.size(), picture), c.decodes) << c.what;
        if (c.decodes) {
            EXPECT_EQ(picture.width, c.file.width) << c.what;
            EXPECT_EQ(picture.height, c.file.height) << c.what;
        }
    }
}

// A photo as an encoder writes it, then bytes the decoder never reads: start-of-scan markers
// after the end marker are no scans of the picture, right after it or after a camera's zero
// padding (whose first bytes, read as a segment length, would step over nothing).
TEST(JpegScans, ScanMarkersAfterTheEndMarkerAreNotCounted)
{
    QDecodedPicture photo{16, 8, std::vector<std::uint32_t>(16 * 8, 0xFF336699)};
    Bytes jpeg;
    ASSERT_TRUE(EncodePicture(photo, QPictureFormat::Jpeg, jpeg));
    // The expected count is whatever the encoder wrote, so the test holds however many scans it
    // uses.
    const std::uint32_t scans = CountJpegScans(jpeg.data(), jpeg.size());
    ASSERT_GE(scans, 1u);
    Bytes markers;
    // Three hundred copies of a complete 10-byte start-of-scan segment, which would pass the bound
    // if they were counted.
    for (int i = 0; i < 300; ++i)
        markers.insert(markers.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00});
    for (const std::size_t padding : {std::size_t{0}, std::size_t{16}}) {
        SCOPED_TRACE(padding);
        Bytes file = jpeg;
        // resize pads with zero bytes first; with padding 0 the markers directly follow the end
        // marker.
        file.resize(file.size() + padding, 0x00);
        file.insert(file.end(), markers.begin(), markers.end());
        EXPECT_EQ(CountJpegScans(file.data(), file.size()), scans);
        QDecodedPicture picture;
        ASSERT_TRUE(DecodeSystemPicture(file.data(), file.size(), picture));
        EXPECT_EQ(picture.width, 16);
        EXPECT_EQ(picture.height, 8);
    }
}

// GIF writing for the tests: 4-colour tables, LZW codes of 3 bits kept from growing by a
// clear code before every two pixels.
Bytes GifScreen(int width, int height, const Bytes& globalTable)
{
    // Flag 0x81 marks a global table of 2^(1+1) = 4 entries, 12 bytes; an empty table clears the
    // flag and nothing follows.
    Bytes out{'G', 'I', 'F', '8', '9', 'a', static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
              static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8),
              static_cast<std::uint8_t>(globalTable.empty() ? 0 : 0x81), 0, 0};
    for (const std::uint8_t entry : globalTable)
        out.push_back(entry);
    return out;
}

void AddGifTransparency(Bytes& out, std::uint8_t index)
{
    // Graphic control extension: 4 data bytes, flag 0x01 marking the transparent index, a delay of
    // 10, the index, then the block terminator.
    out.insert(out.end(), {'!', 0xF9, 4, 0x01, 10, 0, index, 0});
}

void AddGifImage(Bytes& out, int left, int top, int width, int height, const Bytes& indices, bool interlaced = false,
                 const Bytes& localTable = {})
{
    out.push_back(',');
    for (const int v : {left, top, width, height}) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    // 0x40 sets interlacing; 0x81 marks a local table of four entries, which is written right
    // after.
    out.push_back(static_cast<std::uint8_t>((interlaced ? 0x40 : 0) | (localTable.empty() ? 0 : 0x81)));
    out.insert(out.end(), localTable.begin(), localTable.end());
    out.push_back(2);  // clear 4, end 5
    std::vector<int> codes;
    // A clear resets the code table, so only one entry (code 6) is added before the next clear,
    // the table never reaches 8 codes, and 3-bit codes always suffice.
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % 2 == 0)
            codes.push_back(4);
        codes.push_back(indices[i]);
    }
    codes.push_back(5);
    Bytes packed;
    unsigned bits = 0;
    int count = 0;
    // Codes are packed least significant bit first: bits holds count pending bits, and each full
    // byte is emitted and shifted out. For example, codes 4, 0 and 1 reach 9 bits, emit one byte
    // and leave 1 bit pending.
    for (const int code : codes) {
        bits |= static_cast<unsigned>(code) << count;
        for (count += 3; count >= 8; count -= 8, bits >>= 8)
            packed.push_back(static_cast<std::uint8_t>(bits));
    }
    if (count > 0)
        packed.push_back(static_cast<std::uint8_t>(bits));
    // The data goes out in sub-blocks of at most 255 bytes, each preceded by its length.
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, packed.size() - at);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
                   packed.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    // A zero-length sub-block ends the image data.
    out.push_back(0);
}

TEST(SystemDecode, GifFirstFramesComeOutAtTheirOwnSidesWithTransparency)
{
    const Bytes table{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0};
    const Bytes indices{0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2};  // 4 x 3
    const std::uint32_t a = 0xFF102030, b = 0xFF405060, c = 0xFF708090, d = 0xFFA0B0C0;
    const std::vector<std::uint32_t> opaque{a, b, c, d, d, c, b, a, b, b, c, c};
    // A transparent pixel keeps its colour but gets alpha 0.
    const std::uint32_t k = c & 0xFFFFFF;  // index 2, transparent
    const std::vector<std::uint32_t> keyed{a, b, k, d, d, k, b, a, b, b, k, k};

    Bytes plain = GifScreen(4, 3, table);
    AddGifImage(plain, 0, 0, 4, 3, indices);
    plain.push_back(';');
    Bytes transparent = GifScreen(4, 3, table);
    AddGifTransparency(transparent, 2);
    AddGifImage(transparent, 0, 0, 4, 3, indices);
    transparent.push_back(';');
    // The trailer is dropped and a second frame with its own control block is appended; only the
    // first frame is decoded, so the result equals keyed.
    Bytes animated = transparent;
    animated.pop_back();
    AddGifTransparency(animated, 1);
    AddGifImage(animated, 0, 0, 4, 3, Bytes(12, 3));
    animated.push_back(';');
    Bytes placed = GifScreen(8, 8, table);
    // The image sits at (2, 3) in an 8 x 8 screen but comes out at its own 4 x 3 sides.
    AddGifImage(placed, 2, 3, 4, 3, indices);
    placed.push_back(';');
    Bytes local = GifScreen(4, 3, table);
    AddGifImage(local, 0, 0, 4, 3, indices, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    local.push_back(';');
    // Rows 0-7 in the file land on 0, 4, 2, 6, 1, 3, 5, 7.
    Bytes interlaced = GifScreen(1, 8, table);
    // Values 0 1 2 3 0 1 2 3 land on rows 0 4 2 6 1 3 5 7, so rows 0 to 7 read a a c b b c d d.
    AddGifImage(interlaced, 0, 0, 1, 8, {0, 1, 2, 3, 0, 1, 2, 3}, true);
    interlaced.push_back(';');
    // Flag 0x80 without a size gives a table of two entries (6 bytes); indices 2 and 3 lie past it
    // and come out white, as the case expects.
    Bytes twoColours{'G', 'I', 'F', '8', '7', 'a', 4, 0, 3, 0, 0x80, 0, 0, 1, 2, 3, 4, 5, 6};
    AddGifImage(twoColours, 0, 0, 4, 3, indices);
    twoColours.push_back(';');
    Bytes endsEarly = GifScreen(4, 3, table);
    // Only five of twelve indices are given; the expected rest is index 0's colour.
    AddGifImage(endsEarly, 0, 0, 4, 3, {0, 1, 2, 3, 3});
    endsEarly.push_back(';');

    struct Case {
        const char* what;
        Bytes file;
        int width, height;
        std::vector<std::uint32_t> pixels;
    };
    // The local table's bytes are red, green, blue per entry, so entry 0 is 0xFF010203.
    const std::uint32_t e = 0xFF010203, f = 0xFF040506, g = 0xFF070809, h = 0xFF0A0B0C, w = 0xFFFFFFFF;
    const std::vector<Case> cases = {
        {"global table", plain, 4, 3, opaque},
        {"transparent index", transparent, 4, 3, keyed},
        {"animated: the first frame and its control block", animated, 4, 3, keyed},
        {"placed inside a larger screen", placed, 4, 3, opaque},
        {"local table", local, 4, 3, {e, f, g, h, h, g, f, e, f, f, g, g}},
        {"interlaced", interlaced, 1, 8, {a, a, c, b, b, c, d, d}},
        {"indices past a two-colour table", twoColours, 4, 3, {e, f, w, w, w, w, f, e, f, f, w, w}},
        {"data ending early", endsEarly, 4, 3, {a, b, c, d, d, a, a, a, a, a, a, a}},
    };
    for (const Case& t : cases) {
        QDecodedPicture picture;
        ASSERT_TRUE(DecodeSystemPicture(t.file.data(), t.file.size(), picture)) << t.what;
        EXPECT_EQ(picture.width, t.width) << t.what;
        EXPECT_EQ(picture.height, t.height) << t.what;
        EXPECT_EQ(picture.pixels, t.pixels) << t.what;
    }

    QDecodedPicture picture;
    Bytes noImage = GifScreen(4, 3, table);
    noImage.push_back(';');
    // A screen with no image descriptor has no frame to decode.
    EXPECT_FALSE(DecodeSystemPicture(noImage.data(), noImage.size(), picture));
    // Sixteen bytes end inside the 12-byte global table, which follows the 13-byte header.
    const Bytes cutHeader(plain.begin(), plain.begin() + 16);
    EXPECT_FALSE(DecodeSystemPicture(cutHeader.data(), cutHeader.size(), picture));
}

TEST(SystemDecode, AGifWithAZeroCodeSizeIsReadSafely)
{
    // Found by fuzzing: a 12336 x 48 image whose LZW code size is 0.
    const Bytes file{
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x30, 0x30, 0x30, 0x00, 0x80, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30,
        0x2c, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x00, 0x30, 0x00, 0x2c, 0x30, 0x00, 0x00, 0x02, 0x30, 0x30, 0x30,
        0x30, 0x30, 0x30, 0x30, 0x6f, 0x94, 0xb9, 0xde, 0x03, 0x30, 0x4d, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30,
        0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30, 0x30};
    ASSERT_EQ(file.size(), 75u);
    QDecodedPicture picture;
    // Either result is accepted, but a decoded picture must have as many pixels as its sides
    // claim.
    if (DecodeSystemPicture(file.data(), file.size(), picture)) {
        EXPECT_EQ(picture.width, 12336);
        EXPECT_EQ(picture.height, 48);
        EXPECT_EQ(picture.pixels.size(), 12336u * 48u);
    }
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
    // Read low byte first as blue, green, red, this pixel is 0x123456 once alpha is masked off.
    const std::uint32_t bits = 0x00123456;
    QDecodedPicture picture;
    ASSERT_TRUE(DecodePluginDib(&header, &bits, picture));
    EXPECT_EQ(picture.pixels.at(0) & 0xFFFFFF, 0x123456u);
    // A header size larger than the header structure must be refused.
    header.biSize = 4096;
    EXPECT_FALSE(DecodePluginDib(&header, &bits, picture));
    header.biSize = 40;
    // A width of 100000 claims far more bits than the single pixel supplied.
    header.biWidth = 100000;
    EXPECT_FALSE(DecodePluginDib(&header, &bits, picture));
    EXPECT_FALSE(DecodePluginDib(nullptr, &bits, picture));
}

TEST(PluginLibrary, SuffixesAreOneToEightLettersOrDigits)
{
    for (const char* good : {"a", "png", "Q2", "abcdefgh", "12345678"})
        EXPECT_TRUE(IsPluginSuffixAllowed(good)) << good;
    // Empty, too long, spaces, dots, slashes, a dash and bytes above 0x7F are all refused.
    for (const char* bad : {"", "abcdefghi", "a b", "a.b", "a/b", "a\\b", "\xE3\x81\x82", "a\x80", "-x"})
        EXPECT_FALSE(IsPluginSuffixAllowed(bad)) << bad;
}

TEST(PluginLibrary, ALibraryWithoutAllThreeEntryPointsOrNoLibraryIsRefused)
{
    std::string engine;
    // The test library's host path is converted to engine form before opening.
    ASSERT_TRUE(HostToEnginePath(QLS_TEST_INCOMPLETE_PLUGIN, engine));
    CPicturePluginLibrary library;
    // The library loads but lacks GetPicture, so Open must fail and leave the object closed.
    EXPECT_FALSE(library.Open(engine));
    EXPECT_FALSE(library.IsOpen());
    EXPECT_FALSE(library.Open("Z:\\nowhere\\ifpng.spi"));
    // After both failed opens, no entry point is left set.
    EXPECT_EQ(library.m_GetPicture, nullptr);
}

} // namespace
