// A frame of the text window drawn with the system fonts, compared with the stored picture
// within a small tolerance (anti-aliased edges may differ by a few levels between builds).
// QLS_UPDATE_GOLDEN=1 writes the stored picture anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "WindowScene.h"
#include "text/draw/QTextDraw.h"
#include "text/fonts/QQftFile.h"
#include "text/window/QQtxFile.h"

namespace {

// Loads a window with a 320 x 84 background and a 10 x 10 icon, sets the cell origin to (20, 20),
// shows a page with colour tags until its click wait, and compares that drawn region with a stored
// 24-bit BMP. ReadGolden turns the file's bottom-up rows into top-down 0xRRGGBB values, and
// Channel picks one 8-bit component out of such a value. With QLS_UPDATE_GOLDEN set, the drawn
// region is written as the stored picture before it is read back, so the comparison then matches.
constexpr int kLeft = 20;
constexpr int kTop = 20;
constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 84;

class WindowFrameTest : public WindowScene {
protected:
    QQftFile m_Fonts;
    QTextDraw m_Draw;
    QCellControl m_Cells;
    QQtxFile m_Qtx;
};

std::string GoldenPath() { return std::string(QLS_TEST_FIXTURES) + "/TextWindowFrame.bmp"; }

// The 24-bit bottom-up pixels of the stored picture (0xRRGGBB), empty when unreadable.
std::vector<std::uint32_t> ReadGolden()
{
    std::ifstream in(GoldenPath(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // BMP rows are padded to a multiple of 4 bytes: 320 x 3 = 960 is one already, so the file must
    // be 54 + 960 x 84 = 80694 bytes.
    const std::size_t row = (kFrameWidth * 3 + 3) & ~3;
    if (bytes.size() != 54 + row * kFrameHeight)
        return {};
    std::vector<std::uint32_t> pixels(kFrameWidth * kFrameHeight);
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
            // Row y of the picture lies at row 83 - y of the file, and each pixel is stored blue,
            // green, red, so p[2] is the red byte.
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 54 + (kFrameHeight - 1 - y) * row + x * 3;
            pixels[static_cast<std::size_t>(y * kFrameWidth + x)] = (p[2] << 16) | (p[1] << 8) | p[0];
        }
    return pixels;
}

int Channel(std::uint32_t color, int shift) { return static_cast<int>((color >> shift) & 0xFF); }

TEST_F(WindowFrameTest, APageOfJapaneseTextAtItsClickWaitLooksAsStored)
{
    m_Qtx.AttachCellControl(&m_Cells);
    ASSERT_EQ(m_Qtx.Load(DefinitionFile({"$CGF=\"<320*84:182848:220>\", \"<10*10:FFE080>\"", "#ALL=0,0", "#ALL=1,1",
                                         "#TFC=0,1,2", "#TXA=12,10,296,64", "$TDF=\"<SIZE=20><FEED=-6><S>\"",
                                         "#TBP=0,0,0,0", "#TIP=1,1"},
                                        ".qtx")),
              0);
    m_Cells.SetOrigin(kLeft, kTop);
    FillTarget(0x305080);
    m_Qtx.ShowText("春の朝、丘の上を風が吹く。<COL=\"FFE080\">きらきら<COL=\"FFFFFF\">光る町。\\つづき#", false);
    m_Qtx.EnableInput();
    // The scene's text speed of 0 shows letters at once, so a few frames reach the wait after the
    // first line.
    for (int i = 0; i < 5 && m_Qtx.GetState().Phase != kPhaseClickWait; ++i) {
        Input({});
        m_Qtx.Step();
        m_Cells.StepAnimations();
    }
    ASSERT_EQ(m_Qtx.GetState().Phase, kPhaseClickWait);
    // Every area is marked dirty, so DrawAll draws the whole frame and not only what changed.
    m_Map.MarkAll();
    m_Cells.DrawAll();

    if (std::getenv("QLS_UPDATE_GOLDEN")) {
        const std::string bmp = BmpBytes(kFrameWidth, kFrameHeight, [&](int x, int y) { return Pixel(kLeft + x, kTop + y); });
        std::ofstream(GoldenPath(), std::ios::binary) << bmp;
    }
    const std::vector<std::uint32_t> golden = ReadGolden();
    ASSERT_FALSE(golden.empty()) << GoldenPath();
    // far counts pixels whose worst channel differs by more than 24; total sums every channel's
    // difference.
    int far = 0;
    long total = 0;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
            const std::uint32_t want = golden[static_cast<std::size_t>(y * kFrameWidth + x)];
            const std::uint32_t got = Pixel(kLeft + x, kTop + y);
            int worst = 0;
            for (int shift : {0, 8, 16}) {
                const int d = std::abs(Channel(want, shift) - Channel(got, shift));
                total += d;
                worst = std::max(worst, d);
            }
            far += worst > 24;
        }
    // At most 1% of the pixels clearly off, and a small mean difference.
    EXPECT_LE(far, kFrameWidth * kFrameHeight / 100);
    // total holds three differences a pixel, so dividing by the pixel count times 3 gives the mean
    // per channel.
    EXPECT_LT(static_cast<double>(total) / (kFrameWidth * kFrameHeight * 3), 2.0);
}

} // namespace
