// Loading pictures into surfaces: .qga raw and LZSS, BMPs (direct 24-bit copy and the
// decoder path), system formats, a plug-in, a member of a pack archive, and hostile files.
#include "foundation/archive/LzssEncoder.h"
#include "foundation/files/DataFile.h"
#include "foundation/paths/FilePaths.h"
#include "graphics/surface/DIBSurface32.h"
#include "platform/fs/HostPath.h"
#include "platform/picture/PictureEncoder.h"
#include "support/ScopedThreadEndCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Appends v in little-endian order, least significant byte first.
void Put32(Bytes& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Builds a qga file: 4 magic bytes, then width, height, the compressed flag, the raw size and the
// payload size as 32-bit words, then the payload.
Bytes Qga(std::int32_t width, std::int32_t height, std::uint32_t compressed, std::uint32_t rawSize,
          const Bytes& payload, const char* magic = "qga")
{
    // Four bytes are copied, so a three-letter magic brings its terminating NUL. Any magic must
    // therefore be at least four bytes long.
    Bytes out(magic, magic + 4);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put32(out, compressed);
    Put32(out, rawSize);
    Put32(out, static_cast<std::uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// A 24-bit bottom-up BMP of the given 0x00RRGGBB pixels (rows top-down).
Bytes Bmp24(int width, int height, const std::vector<std::uint32_t>& pixels, bool topDown = false)
{
    // Rounds width*3 up to a multiple of 4. Width 1 gives 3 and then 4. Width 3 gives 9 and then
    // 12.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    Bytes out{'B', 'M'};
    // The file size is the 54 header bytes plus the rows.
    Put32(out, 54 + stride * static_cast<std::uint32_t>(height));
    Put32(out, 0);
    // The pixel bits start at byte 54, right after the 14-byte file header and the 40-byte info
    // header.
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(width));
    // A negative height marks the rows as stored top-down.
    Put32(out, static_cast<std::uint32_t>(topDown ? -height : height));
    // Writes 1 plane and 24 bits per pixel, each as a 16-bit field.
    out.push_back(1), out.push_back(0), out.push_back(24), out.push_back(0);
    // Writes six zero words: compression, image size, the two resolutions, colours used and
    // colours important.
    for (int i = 0; i < 6; ++i)
        Put32(out, 0);
    for (int row = 0; row < height; ++row) {
        // Bottom-up files store the last picture row first.
        const int y = topDown ? row : height - 1 - row;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
            // Each pixel is written in blue, green, red byte order.
            out.push_back(static_cast<std::uint8_t>(p)), out.push_back(static_cast<std::uint8_t>(p >> 8)),
                out.push_back(static_cast<std::uint8_t>(p >> 16));
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(width) * 3; pad < stride; ++pad)
            out.push_back(0xEE);  // padding must never show up as a pixel
    }
    return out;
}

// Reads through GetPixel row by row, so the result is in picture order whatever the surface's
// memory layout.
std::vector<std::uint32_t> PixelsOf(const CDIBSurface32& surface)
{
    const CDIBSurfaceImpl* impl = surface.GetImpl();
    std::vector<std::uint32_t> out;
    for (int y = 0; y < impl->GetHeight(); ++y)
        for (int x = 0; x < impl->GetWidth(); ++x)
            out.push_back(impl->GetPixel(x, y));
    return out;
}

std::string EnginePath(const fs::path& host)
{
    std::string engine;
    HostToEnginePath(host.string(), engine);
    return engine;
}

class PictureLoad : public ::testing::Test {
protected:
    // Each test gets its own emptied directory, named suite.test, and makes it the engine's
    // current directory. The trailing backslash lets relative names such as "pic.qga" resolve
    // inside it.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Dir = fs::path(QLS_TEST_BINARY_DIR) / "picture" / (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir);
        m_OldBase = GetCurrentDirectoryPath();
        SetCurrentDirectoryPath(EnginePath(m_Dir) + "\\");
    }
    void TearDown() override
    {
        // The old current directory is restored before the directory is removed, so later tests do
        // not resolve names into a deleted path.
        SetCurrentDirectoryPath(m_OldBase);
        fs::remove_all(m_Dir);
    }
    void Write(const std::string& name, const Bytes& bytes)
    {
        // Creating the parent first lets names with subdirectories be written.
        fs::create_directories((m_Dir / name).parent_path());
        std::ofstream(m_Dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                            static_cast<std::streamsize>(bytes.size()));
    }
    // Loads name into a fresh surface, in DIB-section mode or on the heap.
    int Load(CDIBSurface32& surface, const std::string& name, bool dibSection)
    {
        // The storage mode must be set before Load, because Load creates the surface.
        surface.GetImpl()->SetUseDIBSection(dibSection);
        return surface.Load(name, false);
    }
    fs::path m_Dir;
    std::string m_OldBase;
};

std::string PictureFixture(const char* name) { return EnginePath(fs::path(QLS_TEST_FIXTURES) / name); }

// Both storage modes are checked. The colour key is the first pixel without its alpha: 0x80112233
// gives 0x112233.
TEST_F(PictureLoad, QgaRawFixtureKeepsAlphaAndTakesTheKeyOfItsFirstPixel)
{
    for (const bool dib : {false, true}) {
        CDIBSurface32 surface;
        // Upper-case suffix: compared in lower case.
        ASSERT_EQ(Load(surface, PictureFixture("raw2x1.QGA"), dib), 0);
        EXPECT_EQ(PixelsOf(surface), (std::vector<std::uint32_t>{0x80112233u, 0x00445566u}));
        EXPECT_TRUE(surface.HasAlphaChannel());
        EXPECT_TRUE(surface.IsLoaded());
        // Only the colour bits form the key, even though the surface keeps the pixel's alpha of
        // 0x80.
        EXPECT_EQ(surface.GetImpl()->GetColorKey(), 0x112233u);
    }
}

// The magic "xyz" still loads, because a compressed flag of 1 sends the payload through the LZSS
// decoder.
TEST_F(PictureLoad, QgaLzssDecodesIntoTheSurfaceWhateverTheMagic)
{
    std::vector<std::uint32_t> pixels;
    Bytes raw;
    for (int i = 0; i < 16 * 8; ++i) {
        // Every fifth pixel has alpha 0xFF and the rest 0x40. The colour rises by 0x10203 per
        // 16-pixel row, so each row differs.
        const std::uint32_t p = (i % 5 == 0 ? 0xFF000000u : 0x40000000u) | static_cast<std::uint32_t>(i / 16 * 0x10203);
        pixels.push_back(p);
        Put32(raw, p);
    }
    CLzssEncoder encoder;
    std::unique_ptr<std::uint8_t[]> stream;
    std::uint32_t streamSize = 0;
    ASSERT_EQ(encoder.LzssEncode(raw.data(), stream, static_cast<std::uint32_t>(raw.size()), streamSize, true), 0);
    Write("pic.qga", Qga(16, 8, 1, static_cast<std::uint32_t>(raw.size()), Bytes(stream.get(), stream.get() + streamSize),
                         "xyz"));
    CDIBSurface32 surface;
    ASSERT_EQ(Load(surface, "pic.qga", false), 0);
    EXPECT_EQ(PixelsOf(surface), pixels);
    EXPECT_TRUE(surface.HasAlphaChannel());
}

// Each failure reports its step: 1 for reading the file, 2 for the sides, 3 for the payload. The
// surface is first filled with a distinct value, so any stale pixel would show. Any pixel left
// afterwards must read 0.
TEST_F(PictureLoad, HostileQgaFilesFailWithTheirStepAndLeaveNoStalePixels)
{
    const Bytes eight(8, 0x7F);
    struct Case {
        const char* what;
        Bytes file;
        int code;
    };
    const std::vector<Case> cases = {
        {"empty file", {}, 1},
        {"zero width", Qga(0, 1, 0, 0, {}), 2},
        {"negative height", Qga(2, -1, 0, 8, eight), 2},
        {"huge sides", Qga(0x7FFFFFFF, 0x7FFFFFFF, 0, 4, eight), 2},
        {"raw size above the surface", Qga(2, 1, 0, 0x10000000, eight), 3},
        {"raw payload shorter than raw size", Qga(2, 1, 0, 8, Bytes(5, 0x7F)), 3},
        {"compressed with raw size 0", Qga(2, 1, 1, 0, eight), 3},
        {"LZSS stream that runs out", Qga(2, 1, 1, 8, Bytes{0xFF, 1, 2}), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("bad.qga", c.file);
        CDIBSurface32 surface;
        // Pre-filling gives the surface old pixels that a failed load must not leave behind.
        surface.GetImpl()->CreateAndFill(3, 3, 0xDEADBEEF);
        EXPECT_EQ(Load(surface, "bad.qga", false), c.code);
        EXPECT_FALSE(surface.IsLoaded());
        for (const std::uint32_t p : PixelsOf(surface))
            EXPECT_EQ(p, 0u);
    }
    CDIBSurface32 surface;
    EXPECT_EQ(Load(surface, PictureFixture("short.qga"), false), 1);
    EXPECT_EQ(Load(surface, PictureFixture("wrong_raw_size.qga"), false), 3);
    // A name with no file fails at the reading step, like the short fixture.
    EXPECT_EQ(Load(surface, "missing.qga", false), 1);
}

// Each file claims far more pixels than its payload holds. The load must fail with 3 before any
// pixel memory is made, so GetPixels stays null in both storage modes.
TEST_F(PictureLoad, QgaHeadersClaimingMoreThanTheirPayloadFailBeforeTheSurfaceIsMade)
{
    // 4096 x 4096 pixels (64 MiB) claimed by files of a few bytes.
    const std::uint32_t claimed = 4096u * 4096u * 4u;
    CLzssEncoder encoder;
    const Bytes zeros(4096, 0);
    std::unique_ptr<std::uint8_t[]> stream;
    std::uint32_t streamSize = 0;
    // This stream decodes to only 4096 zero bytes, far short of the claimed size.
    ASSERT_EQ(encoder.LzssEncode(zeros.data(), stream, 4096, streamSize, true), 0);
    struct Case {
        const char* what;
        Bytes file;
    };
    const std::vector<Case> cases = {
        {"raw, 8 bytes", Qga(4096, 4096, 0, claimed, Bytes(8, 0x7F))},
        {"raw, one byte short", Qga(1024, 1, 0, 4096, Bytes(4095, 0x7F))},
        {"a stream that cannot decode to the size", Qga(4096, 4096, 1, claimed, Bytes(stream.get(), stream.get() + streamSize))},
        {"a raw size other than the sides'", Qga(4096, 4096, 0, 8, Bytes(8, 0x7F))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("claims.qga", c.file);
        for (const bool dib : {false, true}) {
            CDIBSurface32 surface;
            EXPECT_EQ(Load(surface, "claims.qga", dib), 3);
            EXPECT_EQ(surface.GetImpl()->GetPixels(), nullptr);
        }
    }
}

// Width 1 gives a stride of 4, with one 0xEE padding byte per row. Width 3 gives a stride of 12,
// with three padding bytes. A misplaced row start would read padding into a pixel.
TEST_F(PictureLoad, Bmp24RowsArePaddedToFourBytesAndLoadWithAlphaZero)
{
    for (const int width : {1, 3}) {
        std::vector<std::uint32_t> pixels;
        // Multiplication binds tighter than &, so each product is masked to 24 bits. The alpha is
        // 0, as a 24-bit file loads.
        for (int i = 0; i < width * 2; ++i)
            pixels.push_back(0x102030u * static_cast<std::uint32_t>(i + 1) & 0xFFFFFFu);
        Write("w.bmp", Bmp24(width, 2, pixels));
        for (const bool dib : {false, true}) {
            SCOPED_TRACE(testing::Message() << "width " << width << (dib ? " DIB section" : " heap"));
            CDIBSurface32 surface;
            ASSERT_EQ(Load(surface, "w.bmp", dib), 0);
            EXPECT_EQ(PixelsOf(surface), pixels);
            EXPECT_FALSE(surface.HasAlphaChannel());
            // The key equals the first pixel exactly, because that pixel already has alpha 0.
            EXPECT_EQ(surface.GetImpl()->GetColorKey(), pixels[0]);
        }
    }
}

// This palette BMP takes the decoder path, not the direct copy. The result must be the same in
// both storage modes.
TEST_F(PictureLoad, PaletteBmpGoesThroughTheDecoder)
{
    for (const bool dib : {false, true}) {
        CDIBSurface32 surface;
        ASSERT_EQ(Load(surface, PictureFixture("palette8.bmp"), dib), 0);
        EXPECT_EQ(PixelsOf(surface), (std::vector<std::uint32_t>{0x102030, 0xA0B0C0, 0xA0B0C0, 0x102030}));
        EXPECT_EQ(surface.GetImpl()->GetColorKey(), 0x102030u);
    }
}

// Each file is loaded into a DIB-section surface and into a heap surface. The two report different
// failure codes for the same file.
TEST_F(PictureLoad, HostileBmpsFailWithoutReadingOutsideTheFile)
{
    struct Case {
        const char* what;
        std::string name;
        int dibCode;   // DIB-section surface: the step that failed
        int heapCode;  // heap surface: every failure of the temporary image is 1, the surface's 3
    };
    Bytes huge = Bmp24(1, 1, {0});
    // Bytes 18 to 20 are the low three bytes of the width field. 0x0F4240 is 1,000,000.
    huge[18] = 0x40, huge[19] = 0x42, huge[20] = 0x0F;  // width 1000000
    Write("huge.bmp", huge);
    Write("topdown.bmp", Bmp24(2, 2, {1, 2, 3, 4}, true));
    Bytes farBits = Bmp24(1, 1, {0});
    // Bytes 10 to 12 are the bits-offset field. 0xFFFFFF lies far past the 58-byte file.
    farBits[10] = 0xFF, farBits[11] = 0xFF, farBits[12] = 0xFF;  // bits offset past the end
    Write("farbits.bmp", farBits);
    Bytes bigSides = Bmp24(1, 1, {0});
    // Bytes 18-19 set the width and bytes 22-23 the height, each to 0x3E80, which is 16000.
    bigSides[18] = 0x80, bigSides[19] = 0x3E;  // 16000 x 16000 from a 58-byte file
    bigSides[22] = 0x80, bigSides[23] = 0x3E;
    Write("bigsides.bmp", bigSides);
    const std::vector<Case> cases = {
        {"rows past the end", PictureFixture("truncated24.bmp"), 4, 1},
        {"colour table past the end", PictureFixture("cut_table8.bmp"), 4, 1},
        {"bits offset past the end", "farbits.bmp", 4, 1},
        {"sides the file cannot hold", "bigsides.bmp", 4, 1},
        {"huge width", "huge.bmp", 3, 1},
        // The temporary image takes the picture; no surface takes a negative height.
        {"top-down rows", "topdown.bmp", 3, 3},
        {"header only", "BM", 1, 1},
    };
    // A four-byte file named "BM" that holds only the signature and two zero bytes.
    Write("BM", Bytes{'B', 'M', 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDIBSurface32 dib, heap;
        EXPECT_EQ(Load(dib, c.name, true), c.dibCode);
        EXPECT_EQ(Load(heap, c.name, false), c.heapCode);
        // Only the DIB-section surface's loaded flag is checked.
        EXPECT_FALSE(dib.IsLoaded());
    }
}

// The load fails at step 4. The surface keeps its 4 x 2 size, but every one of its 8 pixels reads
// 0.
TEST_F(PictureLoad, AFailedRenderLeavesTheDrawingHandleSurfaceCleared)
{
    // A run-length 8-bit picture of 4 x 2 whose data ends after its first run.
    CDIBSurface32 surface;
    EXPECT_EQ(Load(surface, PictureFixture("cut_rle8.bmp"), true), 4);
    EXPECT_FALSE(surface.IsLoaded());
    const std::vector<std::uint32_t> pixels = PixelsOf(surface);
    EXPECT_EQ(pixels, std::vector<std::uint32_t>(pixels.size(), 0u));
    EXPECT_EQ(pixels.size(), 8u);
}

// Each file is padded to two and a half blocks of kEndAskBlock. A load that never ends looks 3
// times. A check that ends from the first look stops the load after that look with kLoadStopped,
// not with a file error.
TEST_F(PictureLoad, APictureFileOfAnySizeStopsReadingWhenTheThreadIsAskedToEnd)
{
    // Small pictures followed by two and a half blocks of nothing, which the loaders ignore.
    const auto grown = [&](const std::string& name, const Bytes& bytes) {
        Write(name, bytes);
        // The extra bytes are zero. The loaders ignore them, but they still have to be read block
        // by block.
        fs::resize_file(m_Dir / name, CDataFile::kEndAskBlock * 5 / 2);
        return EnginePath(m_Dir / name);
    };
    const std::string bmp = grown("big.bmp", Bmp24(2, 2, {1, 2, 3, 4}));
    const std::string qga = grown("big.qga", Qga(1, 1, 0, 4, {1, 2, 3, 4}));
    for (const std::string& name : {bmp, qga}) {
        for (const bool ending : {false, true}) {
            SCOPED_TRACE(name + (ending ? ", ending" : ""));
            // Passing 0 makes the check never end the thread. Passing 1 ends it from the first
            // look.
            CScopedThreadEndCheck check(ending ? 1 : 0);
            CDIBSurface32 surface;
            // A read stopped so is no fault of the file.
            EXPECT_EQ(Load(surface, name, false), ending ? CDIBSurfaceImpl::kLoadStopped : 0);
            EXPECT_EQ(check.Looks(), ending ? 1 : 3);  // before its memory, and between its blocks
        }
    }
}

TEST_F(PictureLoad, AHugePictureStoppedAtTheEndIsLeftWithoutPixelsAndTold)
{
    // 1024 x 1030 pixels, a little more than a stride of the end's looks: each pass over the
    // rows (a decode's conversion, a copy, the alpha cleared, an unpacking) looks once near its
    // end.
    constexpr int kW = 1024, kH = 1030;
    // 1024 × 1030 × 4 = 4,218,880 bytes.
    constexpr std::uint32_t kBytes = kW * kH * 4;
    QDecodedPicture picture;
    picture.width = kW;
    picture.height = kH;
    Bytes raw;
    for (int i = 0; i < kW * kH; ++i) {
        // Grey levels from i % 4099 cycle with a period that is not a multiple of the row width,
        // so rows differ. The raw qga copy drops the alpha.
        picture.pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(i % 4099) * 0x10101u);
        Put32(raw, picture.pixels.back() & 0xFFFFFFu);
    }
    Bytes png;
    ASSERT_TRUE(EncodePicture(picture, QPictureFormat::Png, png));
    Write("a.png", png);
    Write("a.bmp", Bmp24(kW, kH, picture.pixels));
    Write("raw.qga", Qga(kW, kH, 0, kBytes, raw));
    // References to the zero ring, 144 bytes a group, to the size and a little past it.
    Bytes stream;
    // Each group is a flag byte of 0 followed by eight two-byte references. At 144 bytes a group,
    // each reference stands for 18 bytes. The loop runs until the output reaches kBytes, so the
    // last group may decode past the size.
    for (std::uint32_t out = 0; out < kBytes; out += 144) {
        stream.push_back(0x00);
        for (int item = 0; item < 8; ++item)
            stream.insert(stream.end(), {0x00, 0x0F});
    }
    Write("packed.qga", Qga(kW, kH, 1, kBytes, stream));
    for (const char* name : {"a.png", "a.bmp", "raw.qga", "packed.qga"}) {
        for (const bool dib : {false, true}) {
            SCOPED_TRACE(std::string(name) + (dib ? " DIB section" : " heap"));
            {
                // A load that is never stopped must still look at least once and must finish.
                // Because the stream references only zeros, packed.qga leaves its last pixel at 0.
                CScopedThreadEndCheck never(0);
                CDIBSurface32 surface;
                EXPECT_EQ(Load(surface, name, dib), 0);
                EXPECT_GE(never.Looks(), 1);
                EXPECT_EQ(surface.GetImpl()->GetPixel(kW - 1, kH - 1), std::string(name) == "packed.qga" ? 0u
                                                                       : picture.pixels.back() & 0xFFFFFFu);
            }
            // Once told to end, every format must return kLoadStopped with no pixel memory and no
            // loaded flag.
            CScopedThreadEndCheck ending(1);
            CDIBSurface32 surface;
            EXPECT_EQ(Load(surface, name, dib), CDIBSurfaceImpl::kLoadStopped);
            EXPECT_EQ(surface.GetImpl()->GetPixels(), nullptr);
            EXPECT_FALSE(surface.IsLoaded());
        }
    }
}

// The source pixels have alpha 0xFF, yet both formats load with alpha 0. The key is the first
// pixel. The JPEG colours are checked within 6 because of its lossy coding.
TEST_F(PictureLoad, PngAndJpegLoadWithAlphaZeroAndTheKeyOfTheirFirstPixel)
{
    // Flat 8x8 blocks survive JPEG within a small error.
    QDecodedPicture picture;
    picture.width = 16;
    picture.height = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            picture.pixels.push_back(x < 8 ? 0xFFC08040u : 0xFF2060A0u);
    Bytes png, jpeg;
    ASSERT_TRUE(EncodePicture(picture, QPictureFormat::Png, png));
    ASSERT_TRUE(EncodePicture(picture, QPictureFormat::Jpeg, jpeg));
    Write("a.png", png);
    Write("a.jpg", jpeg);
    for (const bool dib : {false, true}) {
        CDIBSurface32 surface;
        ASSERT_EQ(Load(surface, "a.png", dib), 0);
        EXPECT_EQ(surface.GetImpl()->GetPixel(0, 0), 0xC08040u);
        EXPECT_EQ(surface.GetImpl()->GetPixel(15, 7), 0x2060A0u);
        EXPECT_EQ(surface.GetImpl()->GetColorKey(), 0xC08040u);
        EXPECT_FALSE(surface.HasAlphaChannel());

        CDIBSurface32 photo;
        ASSERT_EQ(Load(photo, "a.jpg", dib), 0);
        int width = 0, height = 0;
        photo.GetSize(&width, &height);
        EXPECT_EQ(width, 16);
        EXPECT_EQ(height, 8);
        for (const std::uint32_t p : PixelsOf(photo))
            EXPECT_EQ(p >> 24, 0u);
        const std::uint32_t first = photo.GetImpl()->GetPixel(0, 0);
        EXPECT_EQ(photo.GetImpl()->GetColorKey(), first);
        EXPECT_NEAR(static_cast<int>(first >> 16), 0xC0, 6);
        EXPECT_NEAR(static_cast<int>(first & 0xFF), 0x40, 6);
    }
}

// The archive has an 8-byte magic, a 4-byte count and one 268-byte entry, so the member's data
// starts at 12 + 268 = 280. Loading "pics\\title.qga" finds member title.qga inside pics.dat.
TEST_F(PictureLoad, PictureInsideAPackArchive)
{
    // quorpkDx: magic, count, one 268-byte entry {name[256], offset, unpacked, stored}.
    const Bytes qga = Qga(1, 1, 0, 4, Bytes{0x01, 0x02, 0x03, 0x04});
    Bytes archive{'q', 'u', 'o', 'r', 'p', 'k', 'D', 'x'};
    Put32(archive, 1);
    Bytes name(256, 0);
    const std::string member = "title.qga";
    std::copy(member.begin(), member.end(), name.begin());
    archive.insert(archive.end(), name.begin(), name.end());
    Put32(archive, 12 + 268);
    Put32(archive, static_cast<std::uint32_t>(qga.size()));
    Put32(archive, static_cast<std::uint32_t>(qga.size()));
    archive.insert(archive.end(), qga.begin(), qga.end());
    Write("pics.dat", archive);
    CDIBSurface32 surface;
    ASSERT_EQ(Load(surface, "pics\\title.qga", false), 0);
    // The payload bytes 01 02 03 04 read as one little-endian word, 0x04030201.
    EXPECT_EQ(PixelsOf(surface), (std::vector<std::uint32_t>{0x04030201u}));
}

// A plug-in picture: "QTPX", 16-bit width and height, RGB bytes, padded to the 2048 bytes
// the loader hands to IsSupported.
Bytes PluginPicture(bool padded = true)
{
    // Width 3 and height 2 follow the magic, each as a 16-bit little-endian value. The 18 RGB
    // bytes that follow give 6 pixels.
    Bytes out{'Q', 'T', 'P', 'X', 3, 0, 2, 0};
    const std::uint8_t rgb[] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99,
                                0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01, 0x02, 0x03};
    for (const std::uint8_t byte : rgb)
        out.push_back(byte);
    // Without padding, the file stays under the 2048 bytes that the loader needs before it asks a
    // plug-in.
    if (padded)
        out.resize(2048, 0);
    return out;
}

class PicturePlugin : public PictureLoad {
protected:
    // The plug-in is copied under the name "if" + suffix + ".spi" in the spi directory, where the
    // loader finds it for files of that suffix.
    void InstallPlugin(const std::string& suffix)
    {
        fs::create_directories(m_Dir / "spi");
        fs::copy_file(QLS_TEST_PICTURE_PLUGIN, m_Dir / "spi" / ("if" + suffix + ".spi"),
                      fs::copy_options::overwrite_existing);
    }
};

TEST_F(PicturePlugin, LoadsAPictureOfAMadeUpSuffix)
{
    InstallPlugin("qtp");
    Write("pic.qtp", PluginPicture());
    for (const bool dib : {false, true}) {
        CDIBSurface32 surface;
        ASSERT_EQ(Load(surface, "pic.qtp", dib), 0);
        EXPECT_EQ(PixelsOf(surface),
                  (std::vector<std::uint32_t>{0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203}));
        EXPECT_EQ(surface.GetImpl()->GetColorKey(), 0x112233u);
    }
    // Shorter than 2048 bytes: the plug-in is not asked.
    Write("short.qtp", PluginPicture(false));
    CDIBSurface32 surface;
    // The short file fails at the reading step, code 1, even though a plug-in for its suffix is
    // installed.
    EXPECT_EQ(Load(surface, "short.qtp", true), 1);
}

// A suffix must be one to eight ASCII letters or digits. Each refused case loads with code 1, even
// where a library of that name is installed. "abcdefgh", at exactly eight letters, still loads.
TEST_F(PicturePlugin, SuffixesOtherThanOneToEightLettersOrDigitsAreRefused)
{
    struct Case {
        const char* what;
        std::string suffix;
        bool install;  // a library of that name exists, so only the check refuses it
    };
    const std::vector<Case> cases = {
        {"nine characters", "abcdefghi", true},
        {"a blank", "q p", true},
        {"a byte of 0x80 or more", "q\xA0", false},
        {"empty", "", true},
        {"a path", "..\\x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A suffix such as "..\\x" or one with a high byte is not installed, so only the missing
        // library or the check can refuse it.
        if (c.install)
            InstallPlugin(c.suffix);
        Write("pic." + c.suffix, PluginPicture());
        CDIBSurface32 surface;
        EXPECT_EQ(Load(surface, "pic." + c.suffix, true), 1);
    }
    InstallPlugin("abcdefgh");  // eight is the most
    Write("pic.abcdefgh", PluginPicture());
    CDIBSurface32 surface;
    EXPECT_EQ(Load(surface, "pic.abcdefgh", true), 0);
}

} // namespace
